/*
 * Routes the model's signals into the signal registry and events into the data registry, which the
 * idle check also reports through. Set-up resets the model before listening starts, so defaults
 * can't wipe received data.
 */
#include "model/TelemetryHub.h"

#include "base/Log.h"

namespace velkor {

TelemetryHub::TelemetryHub(TimerService& timers, ScreenSleepControl& screen)
    : idle_(timers, screen, [this] { triggerCallback(EVENT_WAITING_TELEMETRY); })
{
    telemetry_.setSignalFuncHandler([this](int grp, int func) { processSignalFunc(grp, func); });
    own_ = makeDataCallback([](const HubEvent& event) {
        Telemetry* model = event.telemetry();
        // Events fired through triggerCallback without data carry no model, hence the null test.
        if (event.is(EVENT_SESSION_CHANGE) && model != nullptr) {
            logLine("[DP] - Session change detected, resetting player telemetry");
            model->resetPlayerTelemetry();
        }
    });
    data_.addCallback(own_);
}

bool TelemetryHub::setUp(const HubSetUpSteps& steps)
{
    if (initialised_) {
        return false;
    }
    logLine("[DP]:Create");
    if (steps.refreshConfig) {
        steps.refreshConfig();
    }
    initTelemetry();
    if (steps.initDecoder) {
        steps.initDecoder();
    }
    // Set before listening, so a setUp call made from within startListening returns false instead
    // of resetting the model again.
    initialised_ = true;
    logLine("startListeners - RUNTIME LISTENERS - STARTING SERVER AND CLIENT LISTENERS");
    if (steps.startListening) {
        steps.startListening();
    }
    idle_.start(IDLE_CHECKS_AT_START);
    triggerCallback(EVENT_WAITING_TELEMETRY);
    return true;
}

void TelemetryHub::getTelemetryUpdate(const DataCallbackHandle& callback)
{
    // Skips both a null handle and one holding an empty function.
    if (callback && *callback) {
        (*callback)(HubEvent{std::string(EVENT_DATA_UPDATE), &telemetry_});
    }
}

} // namespace velkor
