#include "decoders/TrackIdentification.h"

#include "base/Log.h"
#include "base/Units.h"
#include "decoders/NumberText.h"

#include <cmath>

namespace velkor::decoders {
namespace {

void resolveTrack(Telemetry& telemetry, std::span<const TrackRow> table)
{
    // The model always holds a length; a non-finite one (only a broken message can bring it) counts as none.
    if (!std::isfinite(telemetry.trackLen)) {
        logLine("---> Resolved TrackLen skipped, trackLen is nil!");
        return;
    }
    std::string_view name;
    std::string_view layout;
    if (const TrackRow* row = findTrackByLength(table, telemetry.trackLen)) {
        name = row->track;
        layout = row->layout;
    }
    logLine("---> Resolved TrackLen: " + numberText(telemetry.trackLen) + " to TrackName = " + std::string(name) +
            ", TrackVar = " + std::string(layout));
    telemetry.trackName = name;
    telemetry.trackVar = layout;
}

} // namespace

double roundTrackLength(double metres)
{
    return std::floor(metres * 1000 + 0.5) * 0.001;
}

const TrackRow* findTrackByLength(std::span<const TrackRow> table, double metres)
{
    // Whole millimetres: a length rounded to three decimals rarely equals the table's decimal in every bit.
    const std::optional<int> mm = checkedFloor(metres * 1000 + 0.5);
    if (!mm || *mm <= 0) {
        return nullptr;
    }
    for (const TrackRow& row : table) {
        if (row.matches(*mm)) {
            return &row;
        }
    }
    return nullptr;
}

void resolveTrackFromLengthPCARS(Telemetry& telemetry)
{
    resolveTrack(telemetry, pcarsTrackTable());
}

void resolveTrackFromLengthPCARS2(Telemetry& telemetry)
{
    resolveTrack(telemetry, pcars2TrackTable());
}

bool takeTrackLenChange(const Telemetry& telemetry, HubState& hub)
{
    if (telemetry.trackLen == hub.lastTrackLen) {
        return false;
    }
    hub.lastTrackLen = telemetry.trackLen;
    return true;
}

} // namespace velkor::decoders
