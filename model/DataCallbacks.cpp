/*
 * Keeps the registered data callbacks in a CallbackList and adds logging around each change of it.
 * Registration and removal report their outcome only in the log, and both forms of triggerCallback
 * end in one dispatch over the list.
 */
#include "model/DataCallbacks.h"

#include "base/Log.h"

#include <cstdio>
#include <string>

namespace velkor {
namespace {

// Formats the address of the shared callable, which is the same for every copy of one handle.
std::string identity(const DataCallbackHandle& callback)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<const void*>(callback.get()));
    return text;
}

} // namespace

void DataCallbacks::addCallback(const DataCallbackHandle& callback, std::string_view source)
{
    if (!source.empty()) {
        logLine("[DP] addCallback - attempting to register callback " + identity(callback) + " for " +
                std::string(source));
    }
    // Tested here because the list answers false for an empty handle as well as a duplicate, and
    // the log tells them apart.
    if (!callback) {
        logLine("[DP] addCallback - no callback given");
        return;
    }
    if (!list_.add(callback)) {
        logLine("[DP] addCallback - callback already registered");
        return;
    }
    logLine("[DP] addCallback - new callback registered (" + std::to_string(list_.size()) + " total)");
}

void DataCallbacks::removeCallback(const DataCallbackHandle& callback, std::string_view source)
{
    if (!source.empty()) {
        logLine("[DP] removeCallback - attempting to remove callback " + identity(callback) + " for " +
                std::string(source));
    }
    if (list_.remove(callback)) {
        logLine("[DP] removeCallback - callback unregistered");
    } else {
        logLine("[DP] removeCallback - no matching callback registration found");
    }
}

void DataCallbacks::triggerCallback(std::string_view type, EventData data)
{
    triggerCallback(HubEvent{std::string(type), std::move(data)});
}

void DataCallbacks::triggerCallback(const HubEvent& event)
{
    list_.dispatch([&](DataCallback& callback, std::size_t) {
        // A valid handle may still hold an empty std::function, and calling that would throw.
        if (callback) {
            callback(event);
        }
    });
}

} // namespace velkor
