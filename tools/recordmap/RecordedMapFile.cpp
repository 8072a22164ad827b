#include "tools/recordmap/RecordedMapFile.h"

#include "model/Constants.h"

#include <cmath>
#include <numbers>

namespace velkor::tools {
namespace {

double rounded(double value, double steps)
{
    const double r = std::round(value * steps) / steps;
    return r == 0 ? 0 : r; // no "-0" in the file
}

} // namespace

std::vector<mapfiles::MapPoint> fileOutline(const std::vector<mapfiles::MapPoint>& lap, int interfaceCode)
{
    std::vector<mapfiles::MapPoint> outline;
    if (lap.empty())
        return outline;
    if (interfaceCode == INTERFACE_PCARS2 || interfaceCode == INTERFACE_PCARS2_SHAREDMEM) {
        outline = lap;
        outline.push_back(lap.front());
        return outline;
    }
    const std::size_t n = lap.size();
    outline.reserve(kF1LeadPoints + n);
    for (std::size_t i = 0; i < kF1LeadPoints; ++i) {
        // Point i of the lead is the lap's (31 - i)-th point from the end, counted round the lap.
        const std::size_t back = (kF1LeadPoints - i) % n;
        outline.push_back(lap[(n - back) % n]);
    }
    outline.insert(outline.end(), lap.begin(), lap.end());
    return outline;
}

double finishLineRotation(const mapfiles::MapPoint& before, const mapfiles::MapPoint& after)
{
    // The bar lies along the page's x axis; on the map the direction of travel is at atan2(dz, dx) clockwise
    // (z runs down). Turning the bar by minus this rotation puts it at 90 degrees to that direction; a mirrored
    // axis both turns the angle's sense around and mirrors the direction, so the bar stays square to the track.
    const double heading = std::atan2(after.z - before.z, after.x - before.x) * 180 / std::numbers::pi;
    double rotation = -(heading + 90);
    while (rotation <= -180)
        rotation += 360;
    while (rotation > 180)
        rotation -= 360;
    return rotation;
}

nlohmann::json vectorMapJson(const RecordedLap& lap, int interfaceCode, const MapFileOptions& options)
{
    nlohmann::json xs = nlohmann::json::array();
    nlohmann::json zs = nlohmann::json::array();
    for (const mapfiles::MapPoint& p : fileOutline(lap.points, interfaceCode)) {
        xs.push_back(rounded(p.x, 1000));
        zs.push_back(rounded(p.z, 1000));
    }
    nlohmann::json file = nlohmann::json::object();
    file["map"] = {{"x", std::move(xs)}, {"z", std::move(zs)}};
    if (!lap.points.empty()) {
        const mapfiles::MapPoint& line = lap.points.front();
        const mapfiles::MapPoint& before = lap.points.back();
        const mapfiles::MapPoint& after = lap.points.size() > 1 ? lap.points[1] : line;
        file["finishLine"] = {{"x", rounded(line.x, 1000)},
                              {"z", rounded(line.z, 1000)},
                              {"rotation", rounded(finishLineRotation(before, after), 100)}};
    }
    file["options"] = {{"flipX", options.flipX}, {"flipY", options.flipY}, {"trackWidth", options.trackWidth}};
    return file;
}

} // namespace velkor::tools
