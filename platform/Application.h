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

    /// Qt's raster engine splits every blend or fill taller than about 96 rows over the threads of the global pool
    /// and waits for them. A dashboard frame is many such small blends: measured on the vehicle page over a 60 Hz
    /// stream (bench/app_cpu.sh), the wake-ups cost far more CPU than the parallel work saves, so the pool keeps
    /// one thread. Called by the constructor; the benchmarks call it too.
    static void limitPaintThreads();

private:
    void report(const std::string& message);

    ErrorHandler errorHandler_;
};

} // namespace velkor::platform
