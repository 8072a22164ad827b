#pragma once

#include "base/LimitedLog.h"
#include "model/Telemetry.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace velkor {

/// The three controller button words that the binary games carry in the model.
enum class PadWord
{
    JoyPad = 0,
    DPad = 1,
    JoyPad2 = 2,
};

/// One controller button mapped to a signal function.
struct ButtonAssignment
{
    PadWord type;
    std::uint32_t value; ///< the button's value within its word (normally one bit)
    bool pressed = false;
    int func;
};

/// The controller button assignments with the memory of the three button words: a signal goes out once per press,
/// on the change from released to pressed.
class ButtonMap
{
public:
    /// Called with the signal function of each new press.
    using Press = std::function<void(int func)>;

    /// Forgets every assignment and the three masks; the words last seen stay.
    void clear();

    /// Adds an assignment for the pad type text "Joypad", "DPad" or "Joypad2" and a whole number 1 to 2^32 - 1.
    /// Any other type or value is skipped with a log line; returns whether it was added.
    bool add(std::string_view padType, const nlohmann::json& value, int func);

    /// Logs the three masks.
    void logMasks() const;

    /// Compares the model's three words with the words last seen, in the order JoyPad, DPad, JoyPad2, and runs
    /// processBtnMap for each word whose masked value changed.
    void check(const Telemetry& telemetry, const Press& press);

    /// Compares the masked word with every assignment of that word and reports the new presses.
    void processBtnMap(PadWord type, std::uint32_t masked, const Press& press);

    const std::vector<ButtonAssignment>& assignments() const { return assignments_; }
    std::uint32_t mask(PadWord type) const { return words_[index(type)].mask; }

private:
    struct Word
    {
        std::uint32_t mask = 0;
        std::uint32_t last = 0;
        std::uint32_t lastMasked = 0;
    };

    static std::size_t index(PadWord type) { return static_cast<std::size_t>(type); }

    std::vector<ButtonAssignment> assignments_;
    // The button words come from datagrams: their lines are limited to one per reason per second.
    LimitedLog limitedLog_;
    std::array<Word, 3> words_{};
};

} // namespace velkor
