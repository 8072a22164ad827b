#pragma once

#include <QApplication>

#include <functional>
#include <string>

namespace velkor::platform {

/// The application object and its one event loop. An exception that escapes an event handler (a timer,
/// a touch listener, a scene handler) is caught here and handed to the unhandled-error handler; the loop
/// then goes on with the next event.
class Application : public QApplication
{
public:
    using ErrorHandler = std::function<void(const std::string& message, const std::string& trace)>;

    Application(int& argc, char** argv);

    /// Replaces the handler; an empty one restores the default, which logs the error.
    void setUnhandledErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const std::string& message);

    ErrorHandler errorHandler_;
};

} // namespace velkor::platform
