/*
 * Joins message and trace, without a separator when the trace is empty, and logs the result before
 * handing it to the alert.
 */
#include "app/UnhandledError.h"

#include "base/Log.h"
#include "platform/AlertService.h"

namespace velkor {

void showUnhandledErrorAlert(platform::AlertService& alerts, const std::string& message, const std::string& trace)
{
    const std::string text = trace.empty() ? message : message + " / " + trace;
    logLine("[MAIN] Unhandled Error: " + text);
    alerts.showAlert("Unhandled Error", text, {"OK"});
}

} // namespace velkor
