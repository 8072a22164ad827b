#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace velkor::decoders {

/// Values the frame's own rules consume instead of storing them in one field. Rows with a count
/// above 1 feed consecutive inputs (trans 1..5 feed NumGears..Speed, aids 1..13 feed Aid1..Aid13).
enum class In : std::uint8_t
{
    None,
    SessionType,
    SessionPhase,
    SessionIteration,
    Flags,
    NumGears,
    Gear,
    MaxRpm,
    Rpm,
    Speed,
    Aid1,
    Aid2,
    Aid3,
    Aid4,
    Aid5,
    Aid6,
    Aid7,
    Aid8,
    Aid9,
    Aid10,
    Aid11,
    Aid12,
    Aid13,
    AheadName,
    BehindName,
    CarIndex,
    X,
    Z,
    /// Inputs of a game's own hooks; a game names them (constexpr In kTyreType = In::Game0).
    Game0,
    Game1,
    Game2,
    Game3,
    Game4,
    Game5,
    Game6,
    Game7,
    Game8,
    Game9,
    Game10,
    Game11,
    Count,
};

constexpr In operator+(In base, int offset)
{
    return static_cast<In>(static_cast<int>(base) + offset);
}

/// The frame's inputs that must hold whole numbers (codes, counts, gear, aids read as numbers).
bool inputIsWhole(In in);

/// The inputs of one message after validation.
class CompanionInputs
{
public:
    struct Value
    {
        bool present = false;
        double number = 0;
        std::string text;
    };

    bool has(In in) const { return values_[index(in)].present; }
    /// The number of a present input, else `fallback`.
    double number(In in, double fallback = 0) const;
    /// A whole-number input (validated when read), floored; `fallback` when absent.
    int whole(In in, int fallback = 0) const;
    /// A text input; "nil" when absent.
    const std::string& text(In in) const;

    Value& at(In in) { return values_[index(in)]; }
    void clear();

private:
    static std::size_t index(In in) { return static_cast<std::size_t>(in); }
    std::array<Value, static_cast<std::size_t>(In::Count)> values_{};
};

} // namespace velkor::decoders
