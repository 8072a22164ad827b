#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace velkor::test {

/// Runs the event loop until `done()` holds or `ms` have passed; returns done(). Sleeps while nothing happens.
template <typename Done> bool runUntil(Done done, int ms = 2000)
{
    const QDeadlineTimer deadline(ms);
    QTimer tick;
    tick.start(5);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

} // namespace velkor::test
