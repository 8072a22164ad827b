#pragma once

#include "app/model/ScreenSleepControl.h"
#include "app/model/TelemetryHub.h"
#include "app/model/TimerService.h"
#include "decoders/DataProcessorRawStruct.h"

#include <span>

namespace velkor::tools {

/// The decoding half of the hub for one selected interface, without sockets or pages: the hub core
/// with its model and registries, the packet decoder, and a stand-in for the hub's routing of a
/// received datagram. When the app's router exists, feed() hands the datagram to it instead.
class DecodeSession
{
public:
    /// Datagrams arrive this far apart on the session's clock (about the games' 60 Hz).
    static constexpr double kDatagramIntervalMs = 16;

    explicit DecodeSession(int interfaceCode);

    /// Whether this build can decode datagrams of the interface.
    static bool hasDecoder(int interfaceCode);

    /// Routes one datagram as the hub does for a binary interface: the decoder of the interface,
    /// then "DataInit" when it answers isInit and "DataUpdate" unless it answers isUpdate false.
    void feed(std::span<const std::byte> datagram);

    const Telemetry& telemetry() const { return hub_.telemetry(); }

private:
    struct NoTimers : TimerService
    {
        Id start(std::int64_t, std::function<void()>, int) override { return 1; }
        void cancel(Id) override {}
    };
    struct NoScreen : ScreenSleepControl
    {
        void setSleepAllowed(bool) override {}
    };

    decoders::DecodeResult decode(std::span<const std::byte> datagram);

    NoTimers timers_;
    NoScreen screen_;
    TelemetryHub hub_;
    double nowMs_ = 0;
    decoders::DataProcessorRawStruct decoder_;
    int interface_;
};

} // namespace velkor::tools
