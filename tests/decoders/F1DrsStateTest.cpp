// Every F1 packet kind decodes to the same model whether DRS was open or closed before it: a record's
// fields are read at their own places whatever the model holds. Each row decodes its packet in two
// runs that differ only in the DRS state of the telemetry before it, and lists the model fields that
// may differ afterwards (the DRS state itself, and where the format says so, the fields built on it).
#include "FakeHost.h"
#include "model/TelemetryJson.h"
#include "support/F12016Datagram.h"
#include "support/F12017Datagram.h"
#include "support/F12018Datagram.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace velkor::decoders {
namespace {

using namespace velkor::test;

using Datagram = std::vector<std::byte>;

/// The paths of the model's JSON that differ between two runs.
std::set<std::string> differences(const Telemetry& open, const Telemetry& closed)
{
    std::set<std::string> paths;
    for (const auto& change : nlohmann::json::diff(toJson(closed), toJson(open))) {
        paths.insert(change.at("path").get<std::string>());
    }
    return paths;
}

struct DrsRow
{
    const char* kind;
    Datagram packet;
    std::set<std::string> mayDiffer;
};

using Feed = std::function<DecodeResult(FakeHost&, const Datagram&)>;

/// Runs `before` (made with DRS open or closed) then the row's packet in two fresh hosts, and
/// checks that only the row's fields differ.
void expectDrsIndependent(const DrsRow& row, const std::function<std::vector<Datagram>(bool)>& before, const Feed& feed)
{
    FakeHost open;
    FakeHost closed;
    for (const Datagram& d : before(true)) {
        feed(open, d);
    }
    for (const Datagram& d : before(false)) {
        feed(closed, d);
    }
    ASSERT_TRUE(open.telemetry.drsEngaged) << row.kind;
    ASSERT_FALSE(closed.telemetry.drsEngaged) << row.kind;
    feed(open, row.packet);
    feed(closed, row.packet);
    EXPECT_EQ(differences(open.telemetry, closed.telemetry), row.mayDiffer) << row.kind;
}

TEST(F1DrsState, F12018EveryPacketKindReadsTheSameWithDrsOpenOrClosed)
{
    F12018CarStatus allowed;
    allowed.drsAllowed = 1;
    F12018CarStatus damaged;
    damaged.wear = {40, 41, 42, 43};
    damaged.wingFL = 90;
    damaged.wingFR = 60;
    damaged.wingRear = 30;
    damaged.engine = 80;
    damaged.gearbox = 70;
    damaged.exhaust = 50;
    damaged.flag = 3;
    damaged.ersStore = 3000000.0f;
    std::array<std::uint8_t, 20> softs{};
    softs.fill(3);
    F12018CarTelemetry drsClosed;
    const std::set<std::string> drs = {"/drsEngaged"};
    const DrsRow rows[] = {
        {"Motion", buildF12018Motion(defaultF12018Motion()), drs},
        {"Session", buildF12018Session({}), drs},
        {"Lap Data", buildF12018LapData(defaultF12018Laps()), drs},
        {"Event", buildF12018Event("SSTA"), drs},
        {"Participants", buildF12018Participants(defaultF12018Participants()), drs},
        {"Car Setups", buildF12018CarSetups(1, 5, 6), drs},
        {"Car Telemetry", buildF12018CarTelemetry(1, drsClosed), {}},
        // DRS is allowed while it is open, whatever the allowed byte says.
        {"Car Status, DRS not allowed", buildF12018CarStatus(1, {}, {}), {"/drsEngaged", "/drsAllowed"}},
        {"Car Status, DRS allowed", buildF12018CarStatus(1, allowed, {}), drs},
        {"Car Status, damaged", buildF12018CarStatus(1, damaged, softs), {"/drsEngaged", "/drsAllowed"}},
    };
    const auto before = [](bool drsOpen) {
        F12018CarTelemetry car;
        car.drs = drsOpen ? 1 : 0;
        return std::vector<Datagram>{buildF12018Participants(defaultF12018Participants()), buildF12018Session({}),
                                     buildF12018LapData(defaultF12018Laps()), buildF12018CarTelemetry(1, car)};
    };
    for (const DrsRow& row : rows) {
        expectDrsIndependent(row, before, [](FakeHost& host, const Datagram& d) { return host.f12018(d); });
    }
}

TEST(F1DrsState, F12017EveryVersionReadsTheSameWithDrsOpenOrClosed)
{
    for (int version : {1, 2, 3}) {
        const auto before = [version](bool drsOpen) {
            F12017Fields fields;
            fields.drsOpen = drsOpen ? 1.0f : 0.0f;
            return std::vector<Datagram>{buildF12017(fields, version), buildF12017(fields, version)};
        };
        F12017Fields next;
        next.raceTime += 0.016f;
        next.lapTime += 0.016f;
        next.drsAllowed = 0;
        const DrsRow row{"F1 2017", buildF12017(next, version), {}};
        SCOPED_TRACE(version);
        expectDrsIndependent(row, before, [](FakeHost& host, const Datagram& d) { return host.f12017(d); });
    }
}

TEST(F1DrsState, F12016ReadsTheSameWithDrsOpenOrClosed)
{
    const auto before = [](bool drsOpen) {
        F12016Fields fields;
        fields.drsOpen = drsOpen ? 1.0f : 0.0f;
        return std::vector<Datagram>{buildF12016(fields), buildF12016(fields)};
    };
    F12016Fields next;
    next.raceTime += 0.016f;
    next.lapTime += 0.016f;
    next.drsAllowed = 0;
    const DrsRow row{"F1 2016", buildF12016(next), {}};
    expectDrsIndependent(row, before, [](FakeHost& host, const Datagram& d) { return host.f12016(d); });
}

} // namespace
} // namespace velkor::decoders
