/*
 * Wraps Qt's event delivery so that an exception thrown while handling one event becomes a report
 * instead of leaving the loop. The report goes to the installed handler, or to the log when there
 * is none or it throws.
 */
#include "platform/Application.h"

#include "base/Log.h"

#include <QThreadPool>

#include <exception>

namespace velkor::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("velkor"));
    setApplicationDisplayName(QStringLiteral("VELKOR"));
    limitPaintThreads();
}

void Application::limitPaintThreads()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown error");
    }
    // After an exception the event counts as not handled.
    return false;
}

void Application::report(const std::string& message)
{
    if (errorHandler_) {
        // The handler must not take the loop down with a second escape.
        try {
            // The trace argument is always empty here.
            errorHandler_(message, "");
            return;
        } catch (...) {
        }
    }
    logLine("[PLATFORM] unhandled error: " + message);
}

} // namespace velkor::platform
