/*
 * Sends signal function codes to one shared callback list by two routes. The direct trigger logs
 * each callback's position, while the group-tested route logs once per code. Both skip an entry
 * whose function is empty.
 */
#include "model/SignalCallbacks.h"

#include "base/Log.h"

#include <string>

namespace velkor {

void SignalCallbacks::addSignalCallback(const SignalCallbackHandle& callback)
{
    logLine("[DP] addSignalCallback - new callback registered");
    list_.add(callback);
}

void SignalCallbacks::removeSignalCallback(const SignalCallbackHandle& callback)
{
    if (list_.remove(callback)) {
        logLine("[DP] removeSignalCallback - callback removed");
    }
}

void SignalCallbacks::triggerSignalCallbacks(int func)
{
    list_.dispatch([func](SignalCallback& callback, std::size_t pos) {
        logLine("sending func " + std::to_string(func) + " to callback in pos " + std::to_string(pos));
        if (callback) {
            callback(func);
        }
    });
}

void SignalCallbacks::processSignalFunc(int grp, int func, int deviceGroup)
{
    // Returning before the log line keeps codes of another group, or codes with no listener, out
    // of the log: grp 2 with deviceGroup 0 leaves no trace.
    if (list_.empty() || grp != deviceGroup) {
        return;
    }
    logLine("telemetry.processSignalFunc signalFunc = " + std::to_string(func) + ", grp = " + std::to_string(grp));
    list_.dispatch([func](SignalCallback& callback, std::size_t) {
        if (callback) {
            callback(func);
        }
    });
}

} // namespace velkor
