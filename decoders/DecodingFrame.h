#pragma once

#include "model/Telemetry.h"

#include <functional>
#include <string_view>

namespace velkor::decoders {

/// Fires a hub event ("SessionChangePending", "SessionChange") with the model to every data callback.
using TriggerCallback = std::function<void(std::string_view type, Telemetry& telemetry)>;

/// Highest car slot accepted as the viewed car (and Project CARS's participant count).
inline constexpr int CONSOLE_PARTICIPANTS_MAX = 56;

/// How one binary format runs the steps that every dispatcher shares after its own decoding.
struct FrameRules
{
    enum class ViewedCar
    {
        ReplaceBy1,          ///< carID outside 1..56 reads as slot 1
        ReplaceAndWriteBack, ///< the same, and carID becomes 1
        Spectating,          ///< F1 2018: carID while spectating, else the header's player car
    };
    enum class Finish
    {
        None,
        Laps,       ///< past the last lap, in any session
        LapsOrTime, ///< practice, qualifying and race: past the last lap, or the time ran out
    };
    enum class Limits
    {
        None,
        LapsOnlyInRace, ///< numLaps 0 outside a race
        TimeAttack,     ///< time attack: timeLeft -1, numLaps 0
    };
    enum class SessionChange
    {
        SessionDiffers,     ///< the session type differs from the remembered one
        ProjectCars,        ///< racing or starting, in a valid session other than the remembered one
        ProjectCarsOnPcars2 ///< starting while the remembered race state is invalid or past racing
    };
    enum class SessionEnded
    {
        Untouched,
        TrueWhenFinished,
        WhetherFinished,
    };
    enum class RaceTime
    {
        None,
        F12016, ///< a reset clears only the remembered race time
        F12017, ///< a reset also clears the elapsed time and the F1 2017 lap memory
    };

    ViewedCar viewedCar = ViewedCar::ReplaceBy1;
    bool takePlayerName = false;
    Finish finish = Finish::None;
    Limits limits = Limits::None;
    bool restartDetection = false;
    bool restartLogsPreviousLessOne = false; ///< Forza Motorsport 7 prints the previous time less 1
    SessionChange sessionChange = SessionChange::SessionDiffers;
    bool sessionChangeClearsSessionEnded = true;
    SessionEnded sessionEnded = SessionEnded::Untouched;
    RaceTime raceTime = RaceTime::None;
};

/// What a dispatcher hands the frame besides the model.
struct FrameInput
{
    double curRaceTime = 0;       ///< F1 2016 and F1 2017: the datagram's race clock
    int headerPlayerCarIndex = 0; ///< F1 2018: the header's 0-based player car index
};

/// What the frame worked out; the dispatcher clears its own format memory on the two events.
struct FrameOutcome
{
    bool isInit = false;
    bool buttonsDisabled = false;
    bool sessionChanged = false;
    bool raceTimeReset = false;
};

/// The common tail of every binary dispatcher: viewed car, finish rule, session limits, restart
/// detection, the change block with the session change events, the race-time rule and the button rule.
/// Its memory lives for the whole run and survives interface changes.
class DecodingFrame
{
public:
    explicit DecodingFrame(TriggerCallback triggerCallback);

    void setDisableButtonsInMenu(bool disable) { disableButtonsInMenu_ = disable; }

    /// Runs the frame over a decoded datagram.
    FrameOutcome run(Telemetry& telemetry, const FrameRules& rules, const FrameInput& input = {});

    int lastGameState() const { return lastGameState_; }
    int lastSessionState() const { return lastSessionState_; }
    int lastRaceState() const { return lastRaceState_; }
    int lastCurrentLap() const { return lastCurrentLap_; }
    int lastParticipant() const { return lastParticipant_; }
    double lastElapsedTime() const { return lastElapsedTime_; }
    double lastRaceTime() const { return lastRaceTime_; }

private:
    int viewedCar(Telemetry& telemetry, const FrameRules& rules, const FrameInput& input) const;
    void finishRule(Telemetry& telemetry, FrameRules::Finish rule) const;
    void restartDetection(Telemetry& telemetry, bool logPreviousLessOne);
    bool isSessionChange(const Telemetry& telemetry, FrameRules::SessionChange test) const;
    void changeBlock(Telemetry& telemetry, const FrameRules& rules, int participant, FrameOutcome& outcome);
    void raceTimeRule(Telemetry& telemetry, const FrameRules& rules, double curRaceTime, FrameOutcome& outcome);

    TriggerCallback triggerCallback_;
    bool disableButtonsInMenu_ = false;
    // -1: the first decoded datagram of the run always counts as a change.
    int lastGameState_ = -1;
    int lastSessionState_ = -1;
    int lastRaceState_ = -1;
    int lastCurrentLap_ = -1;
    int lastParticipant_ = -1;
    double lastElapsedTime_ = 0;
    double lastRaceTime_ = 0;
};

} // namespace velkor::decoders
