/*
 * Connects the application's lifecycle signals to Input as system events. Start is queued on a
 * zero-delay timer, suspend and resume follow state changes, and exit comes either from
 * requestExit or from the quit signal, whichever is first.
 */
#include "platform/AppShell.h"

#include <QGuiApplication>

namespace velkor::platform {

// Members are built in the header's declaration order, so time_ and stage_ must stay declared
// ahead of the members that take them.
AppShell::AppShell(Orientation orientation)
    : stage_(orientation), input_(stage_, time_), transitions_(time_), scenes_(stage_, time_, transitions_),
      window_(stage_, input_), alerts_(&window_)
{
    // Losing focus is not a suspend: the dashboard mostly runs beside a focused game.
    stateConnection_ =
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState s) {
            if (s == Qt::ApplicationSuspended || s == Qt::ApplicationHidden) {
                // Touches end before listeners hear of the suspend.
                input_.cancelAllTouches();
                input_.system(SystemEventType::ApplicationSuspend);
            } else if (s == Qt::ApplicationActive && !window_.isMinimized()) {
                input_.system(SystemEventType::ApplicationResume);
            }
        });
    quitConnection_ = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] {
        if (!exitSent_) {
            exitSent_ = true;
            input_.system(SystemEventType::ApplicationExit);
        }
    });
    // The first thing the loop delivers.
    time_.start(0, [this] { input_.system(SystemEventType::ApplicationStart); });
}

AppShell::~AppShell()
{
    // Both lambdas capture this, so they must be disconnected before the members go.
    QObject::disconnect(stateConnection_);
    QObject::disconnect(quitConnection_);
}

void AppShell::requestExit()
{
    if (!exitSent_) {
        // Set before sending, so the aboutToQuit handler that follows quit() sends no second exit
        // event.
        exitSent_ = true;
        input_.system(SystemEventType::ApplicationExit);
    }
    QCoreApplication::quit();
}

} // namespace velkor::platform
