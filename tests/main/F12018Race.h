#pragma once

// A short synthetic F1 2018 race sent to the game's port on loopback, for the end-to-end runs of the pages: 20 cars
// on a 5793 m track, 10 ticks a lap, the player in slot 3; each test gives the fuel and the flag of every tick.

#include "AppHarness.h"

#include "platform/DisplayText.h"
#include "support/F12018Datagram.h"
#include "support/Loopback.h"

#include <QDir>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velkor::test {

/// `<build>/review/<name>`, made when missing.
inline std::string reviewDir(const std::string& name)
{
#ifdef VELKOR_REVIEW_DIR
    const std::string dir = std::string(VELKOR_REVIEW_DIR) + "/" + name;
#else
    const std::string dir = "review/" + name;
#endif
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

inline std::string textOf(const platform::DisplayText* t)
{
    return t != nullptr ? t->text().toStdString() : "<none>";
}

/// What one tick of the race sends of the player's lap, fuel and flag.
struct RaceTick
{
    int lap;
    double progress;
    float fuel;
    std::uint8_t flag;
};

class F12018Race
{
public:
    F12018Race(TestApp& t, std::uint16_t port, std::function<RaceTick(int)> tickAt)
        : t_(t), port_(port), tickAt_(std::move(tickAt))
    {}

    void send(const std::vector<std::byte>& d)
    {
        ASSERT_TRUE(game_.send(port_, std::string(reinterpret_cast<const char*>(d.data()), d.size())));
        ASSERT_TRUE(game_.settle().empty());
    }

    /// One tick: telemetry, status and session, then the lap data that makes the update.
    void tick(int i, std::int64_t stepMs = 50)
    {
        const RaceTick r = tickAt_(i);
        const F12018HeaderFields h{.sessionTime = 100.0f + float(i), .playerIndex = 2};
        F12018CarTelemetry car;
        car.speed = std::uint16_t(240 + i);
        car.gear = 6;
        car.rpm = std::uint16_t(9800 + 60 * (i % 10));
        car.throttle = 90;
        car.brake = 10;
        if (revLights_)
            car.revLights = *revLights_;
        if (shapeCar_)
            shapeCar_(i, car);
        send(buildF12018CarTelemetry(3, car, buttons_, h));
        F12018CarStatus status;
        status.fuel = r.fuel;
        status.flag = r.flag;
        status.maxRpm = 12000;
        send(buildF12018CarStatus(3, status, compounds(), h));
        send(buildF12018Session({}, h));
        send(buildF12018Participants(defaultF12018Participants(), 20, h));
        std::array<F12018Lap, 20> laps = defaultF12018Laps();
        for (F12018Lap& l : laps) {
            l.lap = std::uint8_t(r.lap);
            l.lapDistance = float(r.progress * 5793.0);
            l.currentLap = float(r.progress * 90.0);
            l.lastLap = r.lap > 1 ? 90.0f : 0.0f;
        }
        for (std::size_t k = 0; k < laps.size(); ++k)
            laps[k].lapDistance -= float(k) * 20.0f;
        send(buildF12018LapData(laps, h));
        t_.time.advance(stepMs);
    }

    /// The rev lights' share the car telemetry sends from the next tick on (else the builder's own).
    void setRevLights(std::uint8_t percent) { revLights_ = percent; }
    /// The controller button word the car telemetry sends from the next tick on (0 at the start).
    void setButtons(std::uint32_t buttons) { buttons_ = buttons; }
    /// Changes the player's car telemetry of tick `i` after the fixture's own values (inputs, gear, speed ...).
    void shapeCar(std::function<void(int, F12018CarTelemetry&)> shape) { shapeCar_ = std::move(shape); }

    static std::array<std::uint8_t, 20> compounds()
    {
        std::array<std::uint8_t, 20> c{};
        c.fill(1);
        return c;
    }

private:
    TestApp& t_;
    std::uint16_t port_;
    std::function<RaceTick(int)> tickAt_;
    LoopbackPeer game_;
    std::optional<std::uint8_t> revLights_;
    std::uint32_t buttons_ = 0;
    std::function<void(int, F12018CarTelemetry&)> shapeCar_;
};

} // namespace velkor::test
