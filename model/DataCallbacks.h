#pragma once

#include "model/CallbackList.h"
#include "model/HubEvent.h"

#include <cstddef>
#include <string_view>

namespace velkor {

/// The hub's data-callback registry: every hub event reaches each registered callback in
/// registration order, dispatched over a snapshot (see CallbackList).
class DataCallbacks
{
public:
    /// Registers `callback`; `source` (optional) names the caller in the log. A duplicate is ignored.
    void addCallback(const DataCallbackHandle& callback, std::string_view source = {});

    /// Unregisters `callback`; logs when it was not registered.
    void removeCallback(const DataCallbackHandle& callback, std::string_view source = {});

    /// Fires one event {type, data} to every callback registered when the dispatch starts.
    void triggerCallback(std::string_view type, EventData data = {});
    void triggerCallback(const HubEvent& event);

    bool contains(const DataCallbackHandle& callback) const { return list_.contains(callback); }
    std::size_t size() const { return list_.size(); }

private:
    CallbackList<DataCallback> list_;
};

} // namespace velkor
