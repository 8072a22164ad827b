#pragma once

#include "model/CallbackList.h"
#include "model/HubEvent.h"

#include <cstddef>

namespace velkor {

/// The hub's signal-callback registry: signal function codes from mapped buttons, keys and the
/// companion's button messages go to each callback in registration order, over a snapshot.
class SignalCallbacks
{
public:
    /// Registers `callback`; a duplicate is ignored.
    void addSignalCallback(const SignalCallbackHandle& callback);

    /// Unregisters `callback`; nothing happens when it is not registered.
    void removeSignalCallback(const SignalCallbackHandle& callback);

    /// Hands `func` to every callback, without a device-group test (the frame's key map).
    void triggerSignalCallbacks(int func);

    /// Hands `func` to every callback when `grp` equals `deviceGroup`; a code of another group is dropped.
    void processSignalFunc(int grp, int func, int deviceGroup);

    bool contains(const SignalCallbackHandle& callback) const { return list_.contains(callback); }
    std::size_t size() const { return list_.size(); }

private:
    CallbackList<SignalCallback> list_;
};

} // namespace velkor
