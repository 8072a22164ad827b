// The companion fuzz targets' custom mutator. Built without coverage and sanitizers (see CMakeLists.txt): it parses
// and rewrites the message every run, and that work is the fuzzer's own, not the decoders'.
#include "fuzz/CompanionMutator.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Supplied by libFuzzer: it changes the buffer in place and returns the new size, at most maxSize.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace velkor::fuzz {
namespace {

using nlohmann::json;

// The views point into the caller's text, which must outlive them. A final newline adds no empty
// line: "a\n" gives one part, "\n\n" gives two.
std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

void collect(json& node, std::vector<json*>& nodes)
{
    // The root comes first, so the list is never empty. The pointers lead into the tree itself and
    // may dangle once an element is erased.
    nodes.push_back(&node);
    if (node.is_structured()) {
        for (auto& child : node) {
            collect(child, nodes);
        }
    }
}

json strangeValue(std::minstd_rand& rng)
{
    switch (rng() % 14) {
    case 0:
        return -1;
    case 1:
        return 0;
    case 2:
        return 64;
    case 3:
        return 65;
    case 4:
        return 1e300;
    case 5:
        return -1e300;
    case 6:
        return static_cast<double>(rng() % 20000) / 7.0 - 1000.0;
    case 7:
        return std::to_string(rng() % 100);
    case 8:
        return "inf";
    case 9:
        return nullptr;
    case 10:
        return true;
    case 11:
        return json::array();
    case 12:
        return json::object();
    default:
        // Widened before subtracting so that the result can be negative: the generator yields 1 to
        // 2147483646, giving -1073741823 to 1073741822.
        return static_cast<std::int64_t>(rng()) - 0x40000000;
    }
}

/// One structural change somewhere in the message.
void mutate(json& message, std::minstd_rand& rng)
{
    std::vector<json*> nodes;
    collect(message, nodes);
    json& node = *nodes[rng() % nodes.size()];
    // An erase that does not fit the chosen node falls through, so a number picked with case 0 is
    // replaced instead.
    switch (rng() % 4) {
    case 0:
        if (node.is_object() && !node.empty()) {
            auto it = node.begin();
            std::advance(it, rng() % node.size());
            node.erase(it);
            return;
        }
        [[fallthrough]];
    case 1:
        if (node.is_array() && !node.empty()) {
            node.erase(node.size() - 1 - rng() % node.size());
            return;
        }
        [[fallthrough]];
    default:
        // The root is never replaced, so an empty object or a bare number at the top stays as it
        // is.
        if (&node != &message) {
            node = strangeValue(rng);
        }
    }
}

} // namespace

nlohmann::json parseMessage(std::string_view line)
{
    // With exceptions turned off, bad JSON comes back as a discarded value, which the caller has
    // to test for.
    return json::parse(line, nullptr, false);
}

std::size_t mutateCompanionInput(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed)
{
    std::minstd_rand rng(seed);
    // A copy, because data is overwritten at the end while the parts still refer to this text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts = lines(text);
    // The empty test comes first and protects the modulo below from a zero divisor. Otherwise
    // about one run in eight gets a plain byte mutation, which can also produce broken JSON.
    if (parts.empty() || rng() % 8 == 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const std::size_t pick = rng() % parts.size();
    json message = parseMessage(parts[pick]);
    if (message.is_discarded()) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    mutate(message, rng);
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Only the picked line is written anew; the others keep their bytes, and each line ends in
        // a newline even if the last had none.
        out += i == pick ? message.dump() : std::string(parts[i]);
        out += '\n';
    }
    // data has not been touched yet, so the fallback still mutates the original input.
    if (out.size() > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

} // namespace velkor::fuzz
