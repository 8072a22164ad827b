/*
 * Reduces the hub's event stream to one accepted lap. Data updates go through update, which
 * compares each sample of the car with the one before it, opens a lap at a lap change and collects
 * points and reasons for refusal. The next lap change hands the lap to endLap, which either stores
 * it as the result or says why not. The same update can then open the following lap, and once a
 * result exists further events are dropped.
 */
#include "tools/recordmap/LapRecorder.h"

#include "model/Telemetry.h"

#include <cmath>

namespace velkor::tools {
namespace {

double distance(const mapfiles::MapPoint& a, const mapfiles::MapPoint& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// The model's flag or the car's own timing record of the lap: either marks the lap invalid.
bool lapInvalid(const Telemetry& telemetry, const PlayerRecord& car)
{
    if (telemetry.invalid)
        return true;
    // The lookup adds no record, and a lap without one counts as valid here.
    const auto record = car.timing.find(car.lap);
    return record != car.timing.end() && record->second.invalid;
}

} // namespace

LapRecorder::LapRecorder(double spacing, std::function<void(const std::string&)> note)
    : spacing_(spacing), note_(std::move(note))
{}

void LapRecorder::say(const std::string& line) const
{
    if (note_)
        note_(line);
}

void LapRecorder::onEvent(const HubEvent& event)
{
    if (result_)
        return;
    const Telemetry* telemetry = event.telemetry();
    if (telemetry == nullptr)
        return;
    if (event.is(EVENT_SESSION_CHANGE)) {
        if (recording_)
            say("lap " + std::to_string(lap_.lap) + " not used: a session change came");
        // The car records were replaced: lap numbers count afresh from the next update.
        previous_.reset();
        recording_ = false;
    } else if (event.is(EVENT_DATA_UPDATE)) {
        update(*telemetry);
    }
}

void LapRecorder::refuse(const std::string& reason)
{
    // Later reasons are dropped, so the note names what spoiled the lap first.
    if (recording_ && refusal_.empty())
        refusal_ = reason;
}

void LapRecorder::update(const Telemetry& telemetry)
{
    const PlayerRecord* car = telemetry.player.get(telemetry.carID);
    // A NaN position would make the distance comparisons false and hide a jump, so the whole
    // sample is skipped and previous_ stays at the last usable one.
    if (car == nullptr || !std::isfinite(car->x) || !std::isfinite(car->z))
        return;
    const Sample now{{car->x, car->z}, car->lap, telemetry.curTime};
    // The first sample is just a baseline: the lap it falls in was joined at an unknown point and
    // cannot be recorded.
    if (!previous_) {
        previous_ = now;
        return;
    }
    const bool jumped = distance(now.position, previous_->position) > kMaxStep;

    if (now.lap != previous_->lap) {
        // The old lap must be judged first, because recording_ and lap_ are reused below for the
        // new one.
        if (recording_)
            endLap(telemetry, now, jumped);
        if (result_)
            return;
        // Only a lap that follows on from the one before starts at the line.
        recording_ = now.lap == previous_->lap + 1 && !jumped;
        if (recording_) {
            refusal_.clear();
            lap_ = RecordedLap{};
            lap_.lap = now.lap;
            lap_.points.push_back(now.position);
            say("lap " + std::to_string(now.lap) + " begun");
        }
    } else if (recording_) {
        if (jumped)
            refuse("the car jumped more than 50 units");
        if (now.lapTime < previous_->lapTime)
            refuse("the lap time went back");
        // Distance counts from the last point kept, not the last sample: with spacing 5 and steps
        // of 2 units along a straight, points fall at 0, 6 and 12.
        if (distance(now.position, lap_.points.back()) >= spacing_)
            lap_.points.push_back(now.position);
    }
    // This also runs on the update that opened the lap, so a lap begun in the pits is refused from
    // its first sample.
    if (recording_) {
        if (car->inPits)
            refuse("the car was in the pits");
        if (lapInvalid(telemetry, *car))
            refuse("the lap was invalid");
    }
    previous_ = now;
}

void LapRecorder::endLap(const Telemetry& telemetry, const Sample& crossing, bool jumped)
{
    recording_ = false;
    std::string reason = refusal_;
    if (reason.empty() && jumped)
        reason = "the car jumped more than 50 units at the line";
    // A step from lap 3 to lap 5 ends here, since the stretch between them was not seen as a lap
    // of its own.
    if (reason.empty() && crossing.lap != lap_.lap + 1)
        reason = "the lap number went from " + std::to_string(lap_.lap) + " to " + std::to_string(crossing.lap);
    if (reason.empty() && lap_.points.size() < kMinPoints)
        reason = "it kept only " + std::to_string(lap_.points.size()) + " points";
    if (reason.empty() && telemetry.trackName.empty())
        reason = "the model names no track";
    if (!reason.empty()) {
        say("lap " + std::to_string(lap_.lap) + " not used: " + reason);
        return;
    }
    lap_.track = {telemetry.trackName, telemetry.trackVar, telemetry.trackLen};
    result_ = std::move(lap_);
}

} // namespace velkor::tools
