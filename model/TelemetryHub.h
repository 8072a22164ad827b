#pragma once

#include "model/DataCallbacks.h"
#include "model/HubEvent.h"
#include "model/IdleCheck.h"
#include "model/SignalCallbacks.h"
#include "model/Telemetry.h"

#include <functional>
#include <string_view>

namespace velkor {

/// The app's parts of the hub's one-time set-up, run in this order between the hub's own steps.
struct HubSetUpSteps
{
    std::function<void()> refreshConfig;  ///< units, receiver options, device group, button and key maps
    std::function<void()> initDecoder;    ///< the packet decoder object's init
    std::function<void()> startListening; ///< listen for the receiver's datagram events
};

/// The Qt-free core of the telemetry hub: it owns the model and the hub state the decoders share,
/// keeps the data-callback and signal-callback registries and runs the idle check. The app's hub
/// composes it with the receiver, the decoders and the routing.
class TelemetryHub
{
public:
    /// Makes the model and registers the hub's own data callback, first of all callbacks.
    TelemetryHub(TimerService& timers, ScreenSleepControl& screen);
    TelemetryHub(const TelemetryHub&) = delete;
    TelemetryHub& operator=(const TelemetryHub&) = delete;

    Telemetry& telemetry() { return telemetry_; }
    const Telemetry& telemetry() const { return telemetry_; }
    HubState& state() { return state_; }
    const HubState& state() const { return state_; }
    IdleCheck& idle() { return idle_; }

    /// The scene set-up, once: log, refreshConfig, initTelemetry, decoder init, initialised, listening,
    /// idle countdown 5 with the 60 s timer, then "WaitingTelemetry". Later calls do nothing and return false.
    bool setUp(const HubSetUpSteps& steps);
    bool initialised() const { return initialised_; }

    /// Puts the model and the decoder memories back to their defaults.
    void initTelemetry() { velkor::initTelemetry(telemetry_, state_); }

    // Data callbacks.
    void addCallback(const DataCallbackHandle& callback, std::string_view source = {})
    {
        data_.addCallback(callback, source);
    }
    void removeCallback(const DataCallbackHandle& callback, std::string_view source = {})
    {
        data_.removeCallback(callback, source);
    }
    void triggerCallback(std::string_view type, EventData data = {}) { data_.triggerCallback(type, std::move(data)); }
    /// Fires `type` with the model as its data ("DataInit", "DataUpdate", the session events).
    void triggerModelEvent(std::string_view type) { data_.triggerCallback(type, &telemetry_); }
    /// Calls only `callback`, at once, with "DataUpdate" and the model; nothing for an empty handle.
    void getTelemetryUpdate(const DataCallbackHandle& callback);
    const DataCallbacks& dataCallbacks() const { return data_; }
    /// The hub's own callback (resets the car records on "SessionChange"); always first, never removed.
    const DataCallbackHandle& ownCallback() const { return own_; }

    // Signal callbacks.
    void addSignalCallback(const SignalCallbackHandle& callback) { signals_.addSignalCallback(callback); }
    void removeSignalCallback(const SignalCallbackHandle& callback) { signals_.removeSignalCallback(callback); }
    void triggerSignalCallbacks(int func) { signals_.triggerSignalCallbacks(func); }
    /// With the device-group test; the model's processSignalFunc comes here.
    void processSignalFunc(int grp, int func) { signals_.processSignalFunc(grp, func, state_.deviceGroup); }
    const SignalCallbacks& signalCallbacks() const { return signals_; }

private:
    Telemetry telemetry_;
    HubState state_;
    DataCallbacks data_;
    SignalCallbacks signals_;
    IdleCheck idle_;
    DataCallbackHandle own_;
    bool initialised_ = false;
};

} // namespace velkor
