/*
 * Holds the checked values of one message until the frame's rules and the game's hooks use them,
 * with a fallback for each absent one.
 */
#include "decoders/CompanionInputs.h"

#include "base/Units.h"

namespace velkor::decoders {

// fits uses this list to refuse numbers without an int floor, which lets whole() floor them later.
bool inputIsWhole(In in)
{
    switch (in) {
    case In::SessionType:
    case In::SessionPhase:
    case In::Flags:
    case In::NumGears:
    case In::Gear:
    case In::Aid1:
    case In::Aid6:
    case In::CarIndex:
        return true;
    default:
        return false;
    }
}

double CompanionInputs::number(In in, double fallback) const
{
    const Value& v = values_[index(in)];
    return v.present ? v.number : fallback;
}

int CompanionInputs::whole(In in, int fallback) const
{
    const Value& v = values_[index(in)];
    return v.present ? floorToInt(v.number, fallback) : fallback;
}

const std::string& CompanionInputs::text(In in) const
{
    // Static, so the returned reference outlives the call.
    static const std::string nil = "nil";
    const Value& v = values_[index(in)];
    return v.present ? v.text : nil;
}

void CompanionInputs::clear()
{
    for (Value& v : values_) {
        v.present = false;
        v.number = 0;
        v.text.clear();
    }
}

} // namespace velkor::decoders
