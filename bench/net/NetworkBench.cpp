// Receiver throughput and delay on loopback: the paced sender of tools/udp plays numbered
// game-sized datagrams at a fixed rate into a NetworkManager driven by real Qt timers.
#include "app/NetworkManager.h"
#include "base/Log.h"
#include "platform/AlertService.h"
#include "tools/udp/PacedSender.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>

namespace {

using namespace velkor;

// Qt timers behind the time source interface, as the app runs the receiver.
class QtTimers : public platform::TimeSource
{
public:
    // The clock starts with the object, so nowMs() counts from construction, not from any wall
    // clock.
    QtTimers() { clock_.start(); }

    std::int64_t nowMs() const override { return clock_.elapsed(); }

    // Starts a QTimer and files it under a fresh id. A count above zero is the number of firings;
    // zero or less repeats until cancel().
    platform::TimerId start(std::int64_t delayMs, std::function<void()> fn, int count) override
    {
        const platform::TimerId id = next_++;
        auto* timer = new QTimer(&owner_);
        timer->setTimerType(Qt::PreciseTimer);
        // A negative delay becomes 0, which Qt fires as soon as the event loop has handled its
        // pending events.
        timer->setInterval(static_cast<int>(std::max<std::int64_t>(delayMs, 0)));
        // Shared because std::function needs a copyable callable, and copies must count down
        // together.
        auto remaining = std::make_shared<int>(std::max(count, 0));
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, fn = std::move(fn), remaining] {
            // A count of 0 fails the first test and is never decremented. With a count of 2, the
            // first firing leaves 1 and the second reaches 0, so the timer is cancelled before its
            // last callback runs. The lambda outlives that cancel because the QTimer is only
            // deleted later, from the event loop.
            if (*remaining > 0 && --*remaining == 0)
                cancel(id);
            fn();
        });
        timers_[id] = timer;
        timer->start();
        return id;
    }

    // Unknown or already finished ids are ignored, so a callback may cancel its own timer even on
    // its last firing.
    void cancel(platform::TimerId id) override
    {
        const auto it = timers_.find(id);
        if (it == timers_.end())
            return;
        it->second->stop();
        it->second->deleteLater(); // it may be the timer whose callback is running
        timers_.erase(it);
    }

private:
    QElapsedTimer clock_;
    // Parent of every QTimer, so timers still running are deleted along with this object.
    QObject owner_;
    std::map<platform::TimerId, QTimer*> timers_;
    platform::TimerId next_ = 1;
};

std::int64_t nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr std::size_t kDatagramSize = 1367; // the largest game datagram (Project CARS telemetry)

// One run's figures. They stay zero and empty when the receiver could not start.
struct RunResult
{
    std::size_t sent = 0;
    std::size_t delivered = 0;
    double seconds = 0;
    // One delay per delivered datagram, sorted ascending before the result is returned;
    // percentile() and the maximum rely on that order.
    std::vector<double> delaysUs;
};

// Plays count datagrams from a second thread while this thread's event loop receives them, then
// matches send and arrival times by the index in each payload.
RunResult receiveAtRate(double perSecond, std::size_t count, bool legacy)
{
    QtTimers timers;
    platform::FakeAlertService alerts;
    NetworkOptions options;
    options.bindAddress = options.keepAliveAddress = options.probeAddress = "127.0.0.1";
    NetworkManager net("UDP", timers, alerts, options);
    net.setRawMode(true);
    net.setUDPCompatibilityMode(false, legacy);

    std::vector<std::int64_t> sentUs(count, 0);
    // -1 marks a datagram that has not arrived; the handler, the run time and the delays all test
    // for it.
    std::vector<std::int64_t> deliveredUs(count, -1);
    RunResult result;
    net.setHandler([&](const NetworkEvent& event) {
        const auto* bytes = event.bytes();
        if (bytes == nullptr || bytes->size() < 4)
            return;
        std::uint32_t index = 0;
        std::memcpy(&index, bytes->data(), sizeof index);
        // Only the first arrival of an index counts, so a duplicate can neither raise delivered
        // nor overwrite the time.
        if (index < count && deliveredUs[index] < 0) {
            deliveredUs[index] = nowUs();
            ++result.delivered;
        }
    });

    quint16 port = 0;
    {
        // Binding to port 0 lets the system pick a free port. The block closes the probe socket
        // before the receiver is started on that number.
        QUdpSocket probe;
        probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
        port = probe.localPort();
    }
    if (!net.startDiscover(port, 20))
        return result;

    // Built before the sender starts, so filling the payloads costs no sending time. The first
    // four bytes are then overwritten with the index.
    std::vector<tools::Datagram> datagrams(count, tools::Datagram(kDatagramSize, std::byte{0x5a}));
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        std::memcpy(datagrams[i].data(), &index, sizeof index);
    }

    std::atomic<bool> sending = true;
    tools::SendReport report;
    // The thread writes sentUs and report without a lock; this thread reads them only after
    // wait(). Only the atomic flag is shared while both run.
    std::unique_ptr<QThread> sender(QThread::create([&] {
        const tools::PacedSender paced(QHostAddress(QHostAddress::LocalHost), port);
        report = paced.run(datagrams, perSecond, count, [&](std::size_t i) { sentUs[i] = nowUs(); });
        sending = false;
    }));

    // Runs the event loop until every datagram arrived or nothing more came for 200 ms after the last send.
    QEventLoop loop;
    QElapsedTimer quiet;
    QTimer check;
    check.setInterval(10);
    // The quiet clock restarts on each tick that still sees the sender busy, so the 200 ms run
    // from the end of sending; arrivals do not extend them.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (sending)
            quiet.restart();
        else if (result.delivered == count || quiet.elapsed() > 200)
            loop.quit();
    });
    quiet.start();
    check.start();
    sender->start();
    loop.exec();
    sender->wait();
    net.stopDiscover();

    result.sent = report.sent;
    // From the first send to the last delivery, so a burst faster than the receiver is not flattered.
    const auto lastDelivery = std::max_element(deliveredUs.begin(), deliveredUs.end());
    result.seconds = report.seconds;
    // The count test keeps an empty vector's end iterator from being dereferenced, and the maximum
    // is -1 when nothing arrived. If sending took 1.0 s but the last arrival came 1.2 s after the
    // first send stamp, the run counts as 1.2 s.
    if (count > 0 && *lastDelivery > 0)
        result.seconds = std::max(result.seconds, static_cast<double>(*lastDelivery - sentUs.front()) / 1e6);
    for (std::size_t i = 0; i < count; ++i) {
        // Lost datagrams add no delay. The two stamps come from different threads, so a negative
        // difference is taken as 0.
        if (deliveredUs[i] >= 0)
            result.delaysUs.push_back(static_cast<double>(std::max<std::int64_t>(deliveredUs[i] - sentUs[i], 0)));
    }
    std::sort(result.delaysUs.begin(), result.delaysUs.end());
    return result;
}

double percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    // Rounds down to an existing sample: with 5 delays, p = 0.99 gives 3.96 and so index 3, not
    // the maximum.
    const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
    return sorted[at];
}

void report(benchmark::State& state, const RunResult& run)
{
    // Both benchmarks use manual time, so this is the duration they report, without setup or the
    // closing quiet wait.
    state.SetIterationTime(run.seconds);
    state.counters["sent"] = static_cast<double>(run.sent);
    state.counters["lost"] = static_cast<double>(run.sent - run.delivered);
    state.counters["delivered_per_s"] = run.seconds > 0 ? static_cast<double>(run.delivered) / run.seconds : 0;
    const double sum = std::accumulate(run.delaysUs.begin(), run.delaysUs.end(), 0.0);
    state.counters["delay_mean_us"] = run.delaysUs.empty() ? 0 : sum / static_cast<double>(run.delaysUs.size());
    state.counters["delay_p50_us"] = percentile(run.delaysUs, 0.50);
    state.counters["delay_p99_us"] = percentile(run.delaysUs, 0.99);
    state.counters["delay_max_us"] = run.delaysUs.empty() ? 0 : run.delaysUs.back();
}

// Args: datagrams a second (0: as fast as the sender can), legacy pacing, seconds of sending.
void BM_ReceiveAtRate(benchmark::State& state)
{
    const auto rate = static_cast<double>(state.range(0));
    const bool legacy = state.range(1) != 0;
    // A rate of 200 for 5 s makes 1000 datagrams. Rate 0 ignores the seconds and sends 20000.
    const auto count = static_cast<std::size_t>(rate > 0 ? rate * static_cast<double>(state.range(2)) : 20000);
    for (auto _ : state)
        report(state, receiveAtRate(rate, count, legacy));
}
BENCHMARK(BM_ReceiveAtRate)
    ->ArgNames({"rate", "legacy", "s"})
    ->Args({200, 0, 5})
    ->Args({2000, 0, 3})
    ->Args({200, 1, 5})
    ->Args({2000, 1, 3})
    ->Args({0, 0, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The highest rate, in steps of 250 a second, at which two seconds of datagrams all arrive.
void BM_MaxLosslessRate(benchmark::State& state)
{
    const bool legacy = state.range(0) != 0;
    for (auto _ : state) {
        double best = 0;
        RunResult last;
        for (double rate = 250; rate <= 8000; rate += 250) {
            RunResult run = receiveAtRate(rate, static_cast<std::size_t>(rate * 2), legacy);
            // The search ends at the first rate that loses a datagram. A run that sent nothing has
            // no loss to show, so it needs its own test to stop the loop.
            if (run.delivered < run.sent || run.sent == 0)
                break;
            best = rate;
            last = std::move(run);
        }
        // Reports the last lossless run, not the whole search; if the first rate already fails,
        // all its figures are zero.
        report(state, last);
        state.counters["max_lossless_per_s"] = best;
    }
}
BENCHMARK(BM_MaxLosslessRate)
    ->ArgNames({"legacy"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any benchmark runs, since the timers, sockets and event loops depend on
    // it.
    QCoreApplication app(argc, argv);
    velkor::setLogSink([](std::string_view) {}); // the receiver's log lines would drown the table
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
