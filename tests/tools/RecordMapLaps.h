#pragma once

// Synthetic laps for the map recorder: a car driving a 400 x 250 rounded rectangle at 50 m/s, 60 updates a
// second, as F1 2016 datagrams and as Project CARS 2 (Project CARS format) telemetry packets.

#include "analysis/mapfiles/VectorMap.h"
#include "support/F12016Datagram.h"
#include "support/PCarsDatagram.h"
#include "tools/udp/DatagramFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace velkor::tools::testing {

/// The track: a 400 x 250 rectangle with corners of radius 50 around (kCentreX, kCentreZ). The line is in the
/// middle of the bottom straight (largest z); the car drives towards +x from it, so anticlockwise on the screen.
struct RoundedRectangle
{
    static constexpr double kHalfWidth = 200;
    static constexpr double kHalfHeight = 125;
    static constexpr double kRadius = 50;
    static constexpr double kCentreX = 310;
    static constexpr double kCentreZ = -140;
    static constexpr double kSpeed = 50;            ///< m/s
    static constexpr double kRate = 60;             ///< updates a second
    static constexpr double kStep = kSpeed / kRate; ///< one update's travel

    static double length()
    {
        return 4 * (kHalfWidth - kRadius) + 4 * (kHalfHeight - kRadius) + 2 * std::numbers::pi * kRadius;
    }

    /// The point `s` metres after the line (any s; taken round the lap).
    static mapfiles::MapPoint at(double s)
    {
        const double a = kHalfWidth - kRadius;
        const double b = kHalfHeight - kRadius;
        const double arc = std::numbers::pi * kRadius / 2;
        s = std::fmod(s, length());
        if (s < 0)
            s += length();
        // Straights and quarter circles in driving order: (start x, start z, direction) or (centre, start angle).
        struct Piece
        {
            bool straight;
            double x, z, dx, dz; ///< a straight's start and direction, or a corner's centre (dx: start angle)
            double len;
        };
        const double half = std::numbers::pi / 2;
        const Piece pieces[] = {
            {true, 0, b + kRadius, 1, 0, a},       {false, a, b, half, 0, arc},
            {true, a + kRadius, b, 0, -1, 2 * b},  {false, a, -b, 0, 0, arc},
            {true, a, -b - kRadius, -1, 0, 2 * a}, {false, -a, -b, -half, 0, arc},
            {true, -a - kRadius, -b, 0, 1, 2 * b}, {false, -a, b, -2 * half, 0, arc},
            {true, -a, b + kRadius, 1, 0, a},
        };
        for (const Piece& p : pieces) {
            if (s <= p.len) {
                if (p.straight)
                    return {kCentreX + p.x + p.dx * s, kCentreZ + p.z + p.dz * s};
                const double angle = p.dx - s / kRadius; // the car turns towards smaller angles (z up the screen)
                return {kCentreX + p.x + kRadius * std::cos(angle), kCentreZ + p.z + kRadius * std::sin(angle)};
            }
            s -= p.len;
        }
        return {kCentreX, kCentreZ + b + kRadius};
    }

    /// How far `p` lies from the track's centre line.
    static double distanceToPath(const mapfiles::MapPoint& p)
    {
        const double qx = std::abs(p.x - kCentreX) - (kHalfWidth - kRadius);
        const double qz = std::abs(p.z - kCentreZ) - (kHalfHeight - kRadius);
        const double outside = std::hypot(std::max(qx, 0.0), std::max(qz, 0.0));
        return std::abs(outside + std::min(std::max(qx, qz), 0.0) - kRadius);
    }
};

/// What one update of a lap carries besides the position.
struct LapUpdate
{
    int lap = 0;        ///< counted from 1
    double lapTime = 0; ///< s
    double raceTime = 0;
    mapfiles::MapPoint position;
    bool inPits = false;
    bool invalid = false;
};

/// The updates of a drive from `startS` metres after the line over `metres`, the first lap numbered `firstLap`.
inline std::vector<LapUpdate> drive(double startS, double metres, int firstLap = 1)
{
    std::vector<LapUpdate> updates;
    const double length = RoundedRectangle::length();
    const auto count = static_cast<std::size_t>(metres / RoundedRectangle::kStep);
    for (std::size_t k = 0; k <= count; ++k) {
        const double t = static_cast<double>(k) / RoundedRectangle::kRate;
        const double s = startS + RoundedRectangle::kStep * static_cast<double>(k);
        LapUpdate u;
        u.lap = firstLap + static_cast<int>(std::floor(s / length));
        u.lapTime = std::fmod(s, length) / RoundedRectangle::kSpeed;
        u.raceTime = 10 + t;
        u.position = RoundedRectangle::at(s);
        updates.push_back(u);
    }
    return updates;
}

/// An out-lap from half-way round, a lap through the pits, a clean lap and the next line crossing: lap 3 is clean.
inline std::vector<LapUpdate> outPitCleanLaps()
{
    const double length = RoundedRectangle::length();
    std::vector<LapUpdate> updates = drive(length / 2, 2.5 * length + 40);
    for (LapUpdate& u : updates)
        u.inPits = u.lap == 2 && u.lapTime > 0.3 * length / RoundedRectangle::kSpeed &&
                   u.lapTime < 0.45 * length / RoundedRectangle::kSpeed;
    return updates;
}

/// F1 2016 datagrams of the updates at track 0 (Melbourne); `edit` changes each one's fields last.
inline std::vector<Datagram> f12016Stream(const std::vector<LapUpdate>& updates,
                                          const std::function<void(std::size_t, test::F12016Fields&)>& edit = {})
{
    std::vector<Datagram> stream;
    for (std::size_t i = 0; i < updates.size(); ++i) {
        const LapUpdate& u = updates[i];
        test::F12016Fields f;
        f.raceTime = static_cast<float>(u.raceTime);
        f.lapTime = static_cast<float>(u.lapTime);
        f.lapDistance = static_cast<float>(u.lapTime * RoundedRectangle::kSpeed);
        f.x = static_cast<float>(u.position.x);
        f.z = static_cast<float>(u.position.z);
        f.lap = static_cast<float>(u.lap - 1);
        f.inPits = u.inPits ? 1.0f : 0.0f;
        f.trackNumber = 0;
        f.trackLength = static_cast<float>(RoundedRectangle::length());
        f.sessionType = 1;
        if (edit)
            edit(i, f);
        stream.push_back(test::buildF12016(f));
    }
    return stream;
}

/// Whole metres and the quarters above them (the game's packing), for any sign.
inline void quarters(double value, std::int16_t& whole, std::uint8_t& fraction)
{
    const double q = std::round(value * 4);
    whole = static_cast<std::int16_t>(std::floor(q / 4));
    fraction = static_cast<std::uint8_t>(q - 4 * std::floor(q / 4));
}

/// Project CARS 2 telemetry packets of the updates: one car, the player, on a track that no length names; the
/// strings packet after the first telemetry packet names it (by default "Test Oval"), layout "Short".
inline std::vector<Datagram> pcars2Stream(const std::vector<LapUpdate>& updates,
                                          const std::string& trackName = "Test Oval")
{
    std::vector<Datagram> stream;
    for (const LapUpdate& u : updates) {
        test::PCarsTelemetryFields f;
        f.build = 1000; // a Project CARS 2 build
        f.viewedIndex = 0;
        f.numParticipants = 1;
        f.sessionState = 1;
        f.times[2] = static_cast<float>(u.lapTime);
        f.lapInvalid = u.invalid;
        f.trackLength = static_cast<float>(RoundedRectangle::length());
        test::PCarsParticipant& p = f.participants[0];
        p = test::PCarsParticipant{};
        quarters(u.position.x, p.x, p.xQuarters);
        quarters(u.position.z, p.z, p.zQuarters);
        p.lap = static_cast<std::uint8_t>(u.lap);
        p.invalid = u.invalid;
        p.sector = 1;
        p.racePosition = 1;
        p.lapDist = static_cast<std::uint16_t>(u.lapTime * RoundedRectangle::kSpeed);
        stream.push_back(test::buildPCarsTelemetry(f));
        if (stream.size() == 1) {
            test::PCarsStringsFields strings;
            strings.build = f.build;
            strings.trackName = trackName;
            strings.trackVariation = "Short";
            strings.names = {"Alice"};
            stream.push_back(test::buildPCarsStrings(strings));
        }
    }
    return stream;
}

/// The stream as a capture file of velkor_udp_listen --record.
inline std::vector<std::byte> captureOf(const std::vector<Datagram>& datagrams)
{
    std::vector<std::byte> capture;
    for (const Datagram& d : datagrams)
        appendDatagramRecord(capture, d);
    return capture;
}

} // namespace velkor::tools::testing
