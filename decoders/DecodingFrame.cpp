/*
 * Runs the steps that follow the decoding of a datagram: it settles the viewed car, applies the
 * finish, limit and restart rules, compares the model with the states remembered from the run
 * before and fires the session events on a change. The remembered values are shared by all steps,
 * so one object has to see the accepted datagrams in order. The early rules may rewrite race and
 * session state and therefore come before the comparison. The race time rule comes after it, so
 * what it writes is not yet remembered when the run ends.
 */
#include "decoders/DecodingFrame.h"

#include "base/Log.h"
#include "decoders/NumberText.h"
#include "model/HubEvent.h"

namespace velkor::decoders {

DecodingFrame::DecodingFrame(TriggerCallback triggerCallback) : triggerCallback_(std::move(triggerCallback))
{}

FrameOutcome DecodingFrame::run(Telemetry& telemetry, const FrameRules& rules, const FrameInput& input)
{
    FrameOutcome outcome;
    const int participant = viewedCar(telemetry, rules, input);
    if (rules.takePlayerName && telemetry.playerName.empty()) {
        telemetry.playerName = telemetry.player.get(participant)->name;
    }
    // The finish test needs the lap count as decoded. If the limits ran first, a numLaps of 0
    // would switch off the lap test and let the time test decide.
    finishRule(telemetry, rules.finish);
    if (rules.limits == FrameRules::Limits::LapsOnlyInRace && telemetry.sessionState != SESSION_RACE) {
        telemetry.numLaps = 0;
    } else if (rules.limits == FrameRules::Limits::TimeAttack && telemetry.sessionState == SESSION_TIME_ATTACK) {
        telemetry.timeLeft = -1;
        telemetry.numLaps = 0;
    }
    if (rules.restartDetection) {
        restartDetection(telemetry, rules.restartLogsPreviousLessOne);
    }
    // A new lap or another viewed car is enough to enter the block, so isInit is also raised when
    // no state changed.
    if (telemetry.gameState != lastGameState_ || telemetry.sessionState != lastSessionState_ ||
        telemetry.raceState != lastRaceState_ || telemetry.player.get(participant)->lap != lastCurrentLap_ ||
        participant != lastParticipant_) {
        changeBlock(telemetry, rules, participant, outcome);
    }
    if (rules.raceTime != FrameRules::RaceTime::None) {
        raceTimeRule(telemetry, rules, input.curRaceTime, outcome);
    }
    // lastGameState_ equals the model's game state here: either the block has just stored it or
    // there was no difference.
    outcome.buttonsDisabled =
        disableButtonsInMenu_ && lastGameState_ != GAME_INGAME_PLAYING && lastGameState_ != GAME_INGAME_REPLAY;
    return outcome;
}

// Slots count from 1, and a car outside the range falls back to slot 1. ReplaceBy1 leaves the bad
// carID in the model, while the other rules correct it there.
int DecodingFrame::viewedCar(Telemetry& telemetry, const FrameRules& rules, const FrameInput& input) const
{
    const auto accepted = [](int slot) { return slot >= 1 && slot <= CONSOLE_PARTICIPANTS_MAX; };
    switch (rules.viewedCar) {
    case FrameRules::ViewedCar::ReplaceBy1:
        return accepted(telemetry.carID) ? telemetry.carID : 1;
    case FrameRules::ViewedCar::Spectating:
        if (!telemetry.isSpectating) {
            // Widened before adding 1 so that the largest index cannot overflow. The header counts
            // from 0, so index 4 becomes slot 5.
            const long long slot = static_cast<long long>(input.headerPlayerCarIndex) + 1;
            telemetry.carID = slot >= 1 && slot <= CONSOLE_PARTICIPANTS_MAX ? static_cast<int>(slot) : 1;
            return telemetry.carID;
        }
        // A spectator keeps the decoded carID as long as it is a valid slot.
        [[fallthrough]];
    case FrameRules::ViewedCar::ReplaceAndWriteBack:
        if (!accepted(telemetry.carID)) {
            telemetry.carID = 1;
        }
        return telemetry.carID;
    }
    return 1;
}

void DecodingFrame::finishRule(Telemetry& telemetry, FrameRules::Finish rule) const
{
    if (rule == FrameRules::Finish::None) {
        return;
    }
    const int session = telemetry.sessionState;
    // Sessions of other kinds, time attack among them, are not ended by this rule.
    if (rule == FrameRules::Finish::LapsOrTime && session != SESSION_PRACTICE && session != SESSION_QUALIFY &&
        session != SESSION_RACE) {
        return;
    }
    // The last lap itself does not finish the race: with 5 laps, lap 5 still runs and lap 6 is
    // past the end.
    const bool pastLastLap = telemetry.numLaps > 0 && telemetry.lap > telemetry.numLaps;
    // Time decides only without a lap limit. The 30 seconds keep a session whose remaining time is
    // still 0 at the start from ending at once: at 12 seconds nothing happens, at 31 it is
    // finished.
    const bool timeRanOut = rule == FrameRules::Finish::LapsOrTime && telemetry.numLaps <= 0 &&
                            telemetry.timeLeft <= 0 && telemetry.elapsedTime > 30;
    if (pastLastLap || timeRanOut) {
        telemetry.raceState = RACESTATE_FINISHED;
        telemetry.flag = FLAG_COLOUR_CHEQUERED;
    }
}

void DecodingFrame::restartDetection(Telemetry& telemetry, bool logPreviousLessOne)
{
    const double elapsed = telemetry.elapsedTime;
    const double d = elapsed - lastElapsedTime_;
    // A drop of more than 30 always counts, a smaller one only near the start of a session. From
    // 100 to 60 is a restart and so is 20 to 2, but 100 to 95 is ignored.
    if (d < -30 || (d < -1 && lastElapsedTime_ <= 30)) {
        logLine("Elapsed time has reset, triggering session restarted. " + numberText(elapsed) + " is less than " +
                numberText(logPreviousLessOne ? lastElapsedTime_ - 1 : lastElapsedTime_));
        // Unless the remembered states are invalid already, these differ from them, so the change
        // block runs in this same call.
        telemetry.raceState = RACESTATE_INVALID;
        telemetry.sessionState = SESSION_INVALID;
    }
    // Stored after a restart too, so one jump back is reported once.
    lastElapsedTime_ = elapsed;
}

bool DecodingFrame::isSessionChange(const Telemetry& telemetry, FrameRules::SessionChange test) const
{
    switch (test) {
    case FrameRules::SessionChange::SessionDiffers:
        return telemetry.sessionState != lastSessionState_;
    case FrameRules::SessionChange::ProjectCars:
        return (telemetry.raceState == RACESTATE_STARTING || telemetry.raceState == RACESTATE_RACING) &&
               telemetry.sessionState != SESSION_INVALID && telemetry.sessionState != lastSessionState_;
    case FrameRules::SessionChange::ProjectCarsOnPcars2:
        // The comparison relies on the numeric order of the race states: those above racing count
        // as over. Going from racing straight to starting is not a new session.
        return telemetry.raceState == RACESTATE_STARTING &&
               (lastRaceState_ == RACESTATE_INVALID || lastRaceState_ > RACESTATE_RACING);
    }
    return false;
}

void DecodingFrame::changeBlock(Telemetry& telemetry, const FrameRules& rules, int participant, FrameOutcome& outcome)
{
    if (isSessionChange(telemetry, rules.sessionChange)) {
        // Both events receive a model that already holds the new datagram. Without a callback the
        // rest of the step still runs.
        if (triggerCallback_) {
            triggerCallback_(EVENT_SESSION_CHANGE_PENDING, telemetry);
        }
        logLine("dataProcessorRawStruct, resetting string data for new session.");
        // A timed race's length belongs to the session that set it; listeners of the pending event
        // (the cloud recorder) still saw it, the new session must not end early because of it.
        telemetry.numLapsTimedRace = 0;
        if (triggerCallback_) {
            triggerCallback_(EVENT_SESSION_CHANGE, telemetry);
        }
        if (rules.sessionChangeClearsSessionEnded) {
            telemetry.sessionEnded = false;
        }
        outcome.sessionChanged = true;
    }
    // Asked again because a change of lap or viewed car alone also leads here and should not log
    // the states.
    if (telemetry.gameState != lastGameState_ || telemetry.sessionState != lastSessionState_ ||
        telemetry.raceState != lastRaceState_) {
        logLine(">>>>>>>> dataProcessorRawStruct, raceState = " + std::to_string(telemetry.raceState) +
                ", lastRaceState = " + std::to_string(lastRaceState_) + ", sessionState = " +
                std::to_string(telemetry.sessionState) + ", lastSessionState = " + std::to_string(lastSessionState_) +
                ", gameState = " + std::to_string(telemetry.gameState) +
                ", lastGameState = " + std::to_string(lastGameState_));
        logLine("******* NEW RACE STATE: " + raceStateText(telemetry.raceState));
        logLine("******* NEW SESS STATE: " + sessionStateText(telemetry.sessionState));
        logLine("******* NEW GAME STATE: " + gameStateText(telemetry.gameState));
    }
    // This form leaves sessionEnded alone when the race is not finished, whereas WhetherFinished
    // overwrites it each time the block runs.
    if (rules.sessionEnded == FrameRules::SessionEnded::TrueWhenFinished && telemetry.raceState == RACESTATE_FINISHED) {
        telemetry.sessionEnded = true;
    } else if (rules.sessionEnded == FrameRules::SessionEnded::WhetherFinished) {
        telemetry.sessionEnded = telemetry.raceState == RACESTATE_FINISHED;
    }
    outcome.isInit = true;
    // The memory is renewed last. Done earlier, the session test and the log condition above would
    // compare the states with themselves.
    lastGameState_ = telemetry.gameState;
    lastSessionState_ = telemetry.sessionState;
    lastRaceState_ = telemetry.raceState;
    // Read after the callbacks: a session change has just put a fresh record (lap 0) in the slot.
    lastCurrentLap_ = telemetry.player.get(participant)->lap;
    lastParticipant_ = participant;
}

void DecodingFrame::raceTimeRule(Telemetry& telemetry, const FrameRules& rules, double curRaceTime,
                                 FrameOutcome& outcome)
{
    // A drop from 50 to 3 is a reset, one from 50 to 45 is simply followed. Storing 0 instead of
    // the new time prepares the branch below, which the next positive race time then takes.
    if (lastRaceTime_ - curRaceTime > 10) {
        lastRaceTime_ = 0;
        if (rules.raceTime == FrameRules::RaceTime::F12017) {
            // With 0 remembered, the next elapsed time cannot look like a second restart.
            lastElapsedTime_ = 0;
        }
        telemetry.raceState = RACESTATE_INVALID;
        telemetry.sessionState = SESSION_INVALID;
        telemetry.sessionID = 0;
        // Takes back an isInit the change block may have raised in this run. The init is reported
        // when the race time starts again.
        outcome.isInit = false;
        outcome.raceTimeReset = true;
        logLine("dataProcessorRawStruct, resetting data for new session.");
    } else if (curRaceTime > 0 && lastRaceTime_ == 0) {
        // Taken once per start, at the first positive race time after a 0, since a nonzero time is
        // remembered from then on. It overrides the decoded race state.
        telemetry.raceState = RACESTATE_STARTING;
        telemetry.sessionID = 1;
        lastRaceTime_ = curRaceTime;
        outcome.isInit = true;
    } else {
        // A race time that stays at 0 is stored as 0, so the start branch remains ready.
        lastRaceTime_ = curRaceTime;
    }
}

} // namespace velkor::decoders
