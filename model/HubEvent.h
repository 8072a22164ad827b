#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace velkor {

struct Telemetry;

// Names of the hub events.
inline constexpr std::string_view EVENT_DATA_INIT = "DataInit";
inline constexpr std::string_view EVENT_DATA_UPDATE = "DataUpdate";
inline constexpr std::string_view EVENT_SESSION_CHANGE_PENDING = "SessionChangePending";
inline constexpr std::string_view EVENT_SESSION_CHANGE = "SessionChange";
inline constexpr std::string_view EVENT_INTERFACE_CHANGE = "InterfaceChange";
inline constexpr std::string_view EVENT_WAITING_TELEMETRY = "WaitingTelemetry";
inline constexpr std::string_view EVENT_WAITING_PCARS_START = "WaitingPCarsStart";
inline constexpr std::string_view EVENT_START_UDP_LISTENER = "startUDPListener";
inline constexpr std::string_view EVENT_RESUME_FROM_SUSPEND = "ResumeFromSuspend";

/// Payload of a hub event: nothing, the model (by reference, never a copy), an interface code, or a text.
using EventData = std::variant<std::monostate, Telemetry*, int, std::string>;

/// The record handed to every data callback: {type, data}.
struct HubEvent
{
    std::string type;
    EventData data;

    /// The model for "DataInit", "DataUpdate", "SessionChangePending" and "SessionChange"; nullptr otherwise.
    Telemetry* telemetry() const
    {
        const auto* t = std::get_if<Telemetry*>(&data);
        return t ? *t : nullptr;
    }
    /// The interface code of "InterfaceChange".
    std::optional<int> number() const
    {
        const auto* n = std::get_if<int>(&data);
        return n ? std::optional<int>(*n) : std::nullopt;
    }
    /// The text of "startUDPListener"; nullptr when the event carries none.
    const std::string* text() const { return std::get_if<std::string>(&data); }
    bool hasData() const { return !std::holds_alternative<std::monostate>(data); }
    bool is(std::string_view name) const { return type == name; }
};

/// A data callback. Registered through a shared handle: the handle is the callback's identity.
using DataCallback = std::function<void(const HubEvent& event)>;
using DataCallbackHandle = std::shared_ptr<DataCallback>;

/// A signal callback, taking one signal function code (1..6 pages, 200..203 page and layout steps).
using SignalCallback = std::function<void(int func)>;
using SignalCallbackHandle = std::shared_ptr<SignalCallback>;

/// Wraps a callable into a handle to register, keep and later remove.
template <typename F> DataCallbackHandle makeDataCallback(F&& f)
{
    return std::make_shared<DataCallback>(std::forward<F>(f));
}

template <typename F> SignalCallbackHandle makeSignalCallback(F&& f)
{
    return std::make_shared<SignalCallback>(std::forward<F>(f));
}

} // namespace velkor
