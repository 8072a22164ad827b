/*
 * Decodes the JSON text of a map with two grades of strictness. A document that is not an object
 * or has no usable outline ends the parse with a log line and no map, while a faulty joker lap,
 * finish line or option costs only that part. member() and finiteNumber() pass a missing or
 * mistyped value on as null or none, so lookups can be chained without exceptions.
 */
#include "analysis/mapfiles/VectorMap.h"

#include "base/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace velkor::mapfiles {
namespace {

using nlohmann::json;

// A value that is not an object counts as having no members: with "joker": 5 the lookup of "map"
// gives null, and readPoints() reports it. The result points into the document and is valid only
// while that lives.
const json* member(const json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<double> finiteNumber(const json* value)
{
    // The type test has to come first, as get<double>() throws for a string.
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    const double v = value->get<double>();
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

/// The points of a `map` object, or the reason it is not one.
std::optional<std::vector<MapPoint>> readPoints(const json* map, std::string& why)
{
    if (map == nullptr || !map->is_object()) {
        why = "no \"map\" object";
        return std::nullopt;
    }
    const json* xs = member(*map, "x");
    const json* zs = member(*map, "z");
    if (xs == nullptr || zs == nullptr || !xs->is_array() || !zs->is_array()) {
        why = "\"x\" and \"z\" must be arrays";
        return std::nullopt;
    }
    if (xs->size() != zs->size()) {
        why = "\"x\" has " + std::to_string(xs->size()) + " numbers, \"z\" " + std::to_string(zs->size());
        return std::nullopt;
    }
    // Two points are the least that make a line, and TrackMapView::polyline() indexes the first
    // two without a check.
    if (xs->size() < 2) {
        why = "fewer than 2 points";
        return std::nullopt;
    }
    std::vector<MapPoint> points;
    points.reserve(xs->size());
    for (std::size_t i = 0; i < xs->size(); ++i) {
        const auto x = finiteNumber(&(*xs)[i]);
        const auto z = finiteNumber(&(*zs)[i]);
        if (!x || !z) {
            why = "point " + std::to_string(i) + " is not two finite numbers";
            return std::nullopt;
        }
        points.push_back({*x, *z});
    }
    return points;
}

} // namespace

std::optional<VectorMap> parseVectorMap(std::string_view text, std::string_view fileLabel)
{
    const std::string label(fileLabel);
    const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        logLine("[MAP] - Vector map " + label + " is not valid JSON");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        logLine("[MAP] - Vector map " + label + " is not a JSON object");
        return std::nullopt;
    }

    std::string why;
    auto outline = readPoints(member(doc, "map"), why);
    if (!outline) {
        logLine("[MAP] - Vector map " + label + " has no usable outline: " + why);
        return std::nullopt;
    }

    VectorMap map;
    map.outline = std::move(*outline);

    if (const json* joker = member(doc, "joker")) {
        if (auto points = readPoints(member(*joker, "map"), why))
            map.joker = std::move(*points);
        else
            logLine("[MAP] - Vector map " + label + ": joker lap skipped, " + why);
    }

    // A finish line without "x" counts as absent and is passed over without a log line, while one
    // holding only "x": 5 is logged as skipped.
    if (const json* finish = member(doc, "finishLine"); finish != nullptr && member(*finish, "x") != nullptr) {
        const auto x = finiteNumber(member(*finish, "x"));
        const auto z = finiteNumber(member(*finish, "z"));
        const auto rotation = finiteNumber(member(*finish, "rotation"));
        if (x && z && rotation)
            map.finishLine = FinishLine{*x, *z, *rotation};
        else
            logLine("[MAP] - Vector map " + label +
                    ": finish line skipped, \"x\", \"z\" and \"rotation\" must be "
                    "finite numbers");
    }

    if (const json* options = member(doc, "options")) {
        const json* flipX = member(*options, "flipX");
        const json* flipY = member(*options, "flipY");
        // Only a JSON true flips the axis; 1 or "true" reads as false. The type test must precede
        // get<bool>(), which throws for other types.
        map.flipX = flipX != nullptr && flipX->is_boolean() && flipX->get<bool>();
        map.flipY = flipY != nullptr && flipY->is_boolean() && flipY->get<bool>();
        if (const auto width = finiteNumber(member(*options, "trackWidth")); width && *width > 0)
            map.trackWidth = *width;
    }
    return map;
}

} // namespace velkor::mapfiles
