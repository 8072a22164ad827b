#pragma once

// What the dashboard page benchmarks share: an idle receiver, decoders and companion under the real hub, the scene
// changes, and the process CPU clock.

#include "app/AppContext.h"
#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/PlatformTimers.h"
#include "app/SceneNames.h"
#include "app/SceneNavigator.h"
#include "base/Log.h"
#include "main/PageTable.h"
#include "model/TelemetryHub.h"
#include "platform/AlertService.h"
#include "platform/DisplayContext.h"
#include "platform/FakeTimeSource.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/SoundService.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cmath>
#include <memory>

namespace velkor::bench {

class IdleReceiver : public Receiver
{
public:
    void setHandler(NetworkHandler) override {}
    bool startDiscover(int, int) override { return true; }
    bool stopDiscover() override { return true; }
    void setRawMode(bool) override {}
    void setIPAddressFilter(std::string_view) override {}
    void setUDPCompatibilityMode(bool, bool) override {}
    void flushReceiveBuffer() override {}
    NetworkDetails myNetworkDetails() const override { return {"127.0.0.1", "bench"}; }
};

class IdleDecoder : public PacketDecoder
{
public:
    void init() override {}
    void setOptions(const PacketDecoderOptions&) override {}
    void processSystemEvent(std::string_view, Telemetry&) override {}
    DecodeAnswer processStructF12016(std::span<const std::byte>, Telemetry&) override { return {}; }
    DecodeAnswer processStructF12017(std::span<const std::byte>, Telemetry&) override { return {}; }
    DecodeAnswer processStructF12018(std::span<const std::byte>, Telemetry&) override { return {}; }
    DecodeAnswer processStructFM7(std::span<const std::byte>, Telemetry&) override { return {}; }
    DecodeAnswer processStructPCARS(std::span<const std::byte>, Telemetry&) override { return {}; }
    DecodeAnswer processStructPCARS2(std::span<const std::byte>, Telemetry&) override { return {}; }
};

class IdleCompanion : public CompanionDecoders
{
public:
    void process(CompanionMessage, const nlohmann::json&, double) override {}
};

class Navigator : public SceneNavigator
{
public:
    explicit Navigator(platform::SceneManager*& scenes) : scenes_(scenes) {}
    void gotoScene(const std::string& name, int) override { scenes_->gotoScene(name); }
    std::string currentSceneName() const override { return scenes_->currentSceneName(); }

private:
    platform::SceneManager*& scenes_;
};

class NoSleep : public ScreenSleepControl
{
public:
    void setSleepAllowed(bool) override {}
};

/// Process CPU time in milliseconds, every thread included.
inline double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

} // namespace velkor::bench
