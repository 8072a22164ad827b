#pragma once

#include <string>

namespace velkor {

namespace platform {
class AlertService;
}

/// The alert of an error that escaped an event handler: "Unhandled Error" with the error's text and, when one is
/// known, " / " and the stack trace. The app then goes on with the next event.
void showUnhandledErrorAlert(platform::AlertService& alerts, const std::string& message, const std::string& trace);

} // namespace velkor
