/*
 * Turns the button words of the telemetry into calls for the configured functions. add() stores
 * the assignments and merges their bits into one mask per pad word. check() compares each word
 * with the one last seen and passes on those whose mapped bits changed, and processBtnMap() then
 * finds the assignments that went from released to pressed. Masks and assignments must match, so
 * clear() resets both.
 */
#include "app/ButtonMap.h"

#include "base/Log.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace velkor {
namespace {

std::optional<PadWord> padWord(std::string_view padType)
{
    if (padType == "Joypad") {
        return PadWord::JoyPad;
    }
    if (padType == "DPad") {
        return PadWord::DPad;
    }
    if (padType == "Joypad2") {
        return PadWord::JoyPad2;
    }
    return std::nullopt;
}

// A button value is a bit set of a 32-bit word: a whole number from 1 to 2^32 - 1.
std::optional<std::uint32_t> buttonValue(const nlohmann::json& value)
{
    if (!value.is_number()) {
        return std::nullopt;
    }
    // Read as a double, so 4.0 counts as 4, while 2.5, 0 and 4294967296 are refused before a cast
    // that would be undefined out of range.
    const double v = value.get<double>();
    if (!std::isfinite(v) || v != std::floor(v) || v < 1 || v > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

} // namespace

void ButtonMap::clear()
{
    assignments_.clear();
    for (Word& word : words_) {
        // last and lastMasked survive, so a button held across a reload reports nothing until its
        // word changes.
        word.mask = 0;
    }
}

bool ButtonMap::add(std::string_view padType, const nlohmann::json& value, int func)
{
    const std::optional<PadWord> type = padWord(padType);
    const std::optional<std::uint32_t> bits = buttonValue(value);
    if (!type || !bits) {
        logLine("[DP] Skipped button mapping for func " + std::to_string(func) + ": pad type \"" +
                std::string(padType) + "\", value " + value.dump());
        return false;
    }
    assignments_.push_back({*type, *bits, false, func});
    words_[index(*type)].mask |= *bits;
    logLine("Added BUTTON MAPPING, func: " + std::to_string(func) + ", padType: " + std::string(padType) +
            ", value: " + std::to_string(*bits));
    return true;
}

void ButtonMap::logMasks() const
{
    logLine("JoypadMask: " + std::to_string(words_[0].mask) + ", DPadMask: " + std::to_string(words_[1].mask) +
            ", Joypad2Mask: " + std::to_string(words_[2].mask));
}

void ButtonMap::check(const Telemetry& telemetry, const Press& press)
{
    const std::array<std::uint32_t, 3> seen = {telemetry.JoyPad, telemetry.DPad, telemetry.JoyPad2};
    for (std::size_t i = 0; i < words_.size(); ++i) {
        Word& word = words_[i];
        if (word.mask == 0 || seen[i] == word.last) {
            continue;
        }
        word.last = seen[i];
        const std::uint32_t masked = seen[i] & word.mask;
        // With mask 4, a word going from 1 to 3 stays 0 after masking and stops here.
        if (masked != word.lastMasked) {
            word.lastMasked = masked;
            processBtnMap(static_cast<PadWord>(i), masked, press);
        }
    }
}

void ButtonMap::processBtnMap(PadWord type, std::uint32_t masked, const Press& press)
{
    limitedLog_.log("word", [type, masked] {
        return "processBtnMap btnType " + std::to_string(static_cast<int>(type)) + ", btnValue " +
               std::to_string(masked);
    });
    // By index: a signal callback may refresh the configuration and replace the list under this loop.
    for (std::size_t i = 0; i < assignments_.size(); ++i) {
        ButtonAssignment& a = assignments_[i];
        if (a.type != type) {
            continue;
        }
        // 64 bits keep 2 * value from wrapping to 0 for the top bit, 2^31, which would make the
        // modulo divide by zero.
        const std::uint64_t value = a.value;
        // For a single bit this is a bit test: with value 4, masked 6 gives 6 % 8 = 6, pressed,
        // and masked 9 gives 1, released.
        const bool pressed = masked % (2 * value) >= value;
        limitedLog_.log(pressed ? "pressed" : "released",
                        std::string(" - matched type, bPressed = ") + (pressed ? "true" : "false"));
        if (pressed == a.pressed) {
            continue;
        }
        // Stored before the call, because press may replace the list and leave the reference
        // dangling.
        a.pressed = pressed;
        if (pressed && press) {
            press(a.func);
        }
    }
}

} // namespace velkor
