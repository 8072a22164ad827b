/*
 * Pins how the hub keeps its callbacks and sends events to them. Data callbacks get a HubEvent,
 * signal callbacks a number; both lists run in registration order and tell entries apart by their
 * shared handle. The hub's own data callback stands first and renews the car records on a session
 * change before later callbacks see the event. Much of the code deals with callbacks that change a
 * list, or send another event, while a dispatch is still running. The recorders write into one
 * shared list, so its order is the order of the calls.
 */
#include "SteppedTimers.h"
#include "model/TelemetryHub.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkor {
namespace {

// Recorders capture this, so the rig must not be moved while they can be called.
struct Rig
{
    test::SteppedTimers timers;
    test::RecordingScreenSleep screen;
    TelemetryHub hub{timers, screen};
    std::vector<std::string> heard; // "<callback>:<event type>" in call order

    // Only makes the callback; the caller registers it. The name is copied into the function,
    // since the argument is gone by the time an event arrives.
    DataCallbackHandle recorder(const std::string& name)
    {
        return makeDataCallback([this, name](const HubEvent& e) { heard.push_back(name + ":" + e.type); });
    }
};

TEST(Registry, CallsInRegistrationOrderWithTheOwnCallbackFirstAndIgnoresDuplicates)
{
    Rig r;
    test::LogCapture log;
    auto a = r.recorder("a");
    auto b = r.recorder("b");
    r.hub.addCallback(a, "pageA");
    r.hub.addCallback(b);
    r.hub.addCallback(a, "pageA");
    r.hub.addCallback(r.hub.ownCallback());
    EXPECT_TRUE(log.contains("[DP] addCallback - attempting to register callback "));
    EXPECT_TRUE(log.contains(" for pageA"));
    EXPECT_TRUE(log.contains("[DP] addCallback - new callback registered (3 total)"));
    EXPECT_TRUE(log.contains("[DP] addCallback - callback already registered"));
    // Five handles would be too many: the hub's own, a and b make three, and adding a or the hub's
    // own again changes nothing.
    EXPECT_EQ(r.hub.dataCallbacks().size(), 3u);

    r.hub.triggerCallback(EVENT_DATA_UPDATE);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"a:DataUpdate", "b:DataUpdate"}));

    r.hub.removeCallback(a, "pageA");
    // The second removal finds nothing and is merely logged.
    r.hub.removeCallback(a);
    EXPECT_TRUE(log.contains("[DP] removeCallback - attempting to remove callback "));
    EXPECT_TRUE(log.contains("[DP] removeCallback - callback unregistered"));
    EXPECT_TRUE(log.contains("[DP] removeCallback - no matching callback registration found"));
    r.heard.clear();
    r.hub.triggerCallback(EVENT_DATA_UPDATE);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"b:DataUpdate"}));
}

TEST(Registry, EventCarriesTheModelAnInterfaceCodeOrAText)
{
    Rig r;
    std::vector<HubEvent> events;
    // Events are copied, so their payloads can be looked at after the dispatch has ended.
    auto keep = makeDataCallback([&](const HubEvent& e) { events.push_back(e); });
    r.hub.addCallback(keep);
    r.hub.triggerModelEvent(EVENT_DATA_INIT);
    r.hub.triggerCallback(EVENT_INTERFACE_CHANGE, INTERFACE_F12018);
    r.hub.triggerCallback(EVENT_START_UDP_LISTENER, std::string("Device IP: 127.0.0.1"));
    r.hub.triggerCallback(EVENT_WAITING_TELEMETRY);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].telemetry(), &r.hub.telemetry());
    EXPECT_EQ(events[1].number(), INTERFACE_F12018);
    // An event has one kind of payload; asking a number event for the model gives null.
    EXPECT_EQ(events[1].telemetry(), nullptr);
    ASSERT_NE(events[2].text(), nullptr);
    EXPECT_EQ(*events[2].text(), "Device IP: 127.0.0.1");
    EXPECT_FALSE(events[3].hasData());
}

// The page notes the name on both events. At the pending one the old record is still there, giving
// "Old". At the change itself the hub's own callback has already run, so the name is empty and the
// text ends as "Old|".
TEST(Registry, SessionChangeReachesLaterCallbacksWithFreshCarRecords)
{
    Rig r;
    r.hub.telemetry().player.get(1)->name = "Old";
    r.hub.telemetry().raceOrder.set(1, 3);
    std::string seen = "unset";
    auto page = makeDataCallback([&](const HubEvent& e) {
        // Events without the model are skipped, as there is nothing to read from them.
        if (e.telemetry() == nullptr) {
            return;
        }
        if (e.is(EVENT_SESSION_CHANGE_PENDING)) {
            seen = e.telemetry()->player.get(1)->name;
        }
        if (e.is(EVENT_SESSION_CHANGE)) {
            seen += "|" + e.telemetry()->player.get(1)->name;
        }
    });
    r.hub.addCallback(page);
    test::LogCapture log;
    r.hub.triggerModelEvent(EVENT_SESSION_CHANGE_PENDING);
    r.hub.triggerModelEvent(EVENT_SESSION_CHANGE);
    EXPECT_EQ(seen, "Old|");
    EXPECT_TRUE(log.contains("[DP] - Session change detected, resetting player telemetry"));
    // The renewal covers the car records and leaves the race order as it was.
    EXPECT_EQ(r.hub.telemetry().raceOrder.get(1), 3);

    // Without the model as data the own callback leaves the records alone.
    r.hub.telemetry().player.get(1)->name = "Kept";
    // Sent without data, so the hub's own callback has no model to work on.
    r.hub.triggerCallback(EVENT_SESSION_CHANGE);
    EXPECT_EQ(r.hub.telemetry().player.get(1)->name, "Kept");
}

TEST(Registry, GetTelemetryUpdateCallsOnlyTheGivenCallback)
{
    Rig r;
    auto a = r.recorder("a");
    auto b = r.recorder("b");
    r.hub.addCallback(a);
    Telemetry* model = nullptr;
    auto direct = makeDataCallback([&](const HubEvent& e) {
        r.heard.push_back("direct:" + e.type);
        model = e.telemetry();
    });
    // The callback is not registered, yet it gets a DataUpdate with the model. The registered one
    // hears nothing, so a caller can fetch the current state without disturbing others.
    r.hub.getTelemetryUpdate(direct);
    r.hub.getTelemetryUpdate(nullptr);
    r.hub.getTelemetryUpdate(std::make_shared<DataCallback>()); // an empty function does nothing
    EXPECT_EQ(r.heard, (std::vector<std::string>{"direct:DataUpdate"}));
    EXPECT_EQ(model, &r.hub.telemetry());
}

// Re-entrant changes during one dispatch: whatever the callbacks do to the list, every callback that
// stays registered hears the event exactly once, removed ones are skipped and added ones wait.
TEST(Registry, ReentrantDispatchMissesNoEvent)
{
    struct Scenario
    {
        const char* name;
        // Builds callbacks a, b, c, d (registered in that order) that change the list while handling.
        std::function<void(Rig&, std::vector<DataCallbackHandle>&)> act;
        std::vector<std::string> first;  // heard on the first event
        std::vector<std::string> second; // heard on the next one
    };
    const std::vector<Scenario> scenarios = {
        {"self-removal",
         [](Rig& r, std::vector<DataCallbackHandle>& cb) {
             // Points to the handle in the vector instead of copying it: a function that holds its
             // own handle would keep itself alive for good. The vector does not grow afterwards,
             // so the pointer stays valid.
             DataCallbackHandle* self = &cb[1];
             *cb[1] = [&r, self](const HubEvent& e) {
                 r.heard.push_back("b:" + e.type);
                 // The vector still holds the handle, so the function is not destroyed while it
                 // runs.
                 r.hub.removeCallback(*self);
             };
         },
         {"a", "b", "c", "d"},
         {"a", "c", "d"}},
        {"removal of a later callback",
         [](Rig& r, std::vector<DataCallbackHandle>& cb) {
             // A copy of the handle is fine here, because it is kept by another callback and forms
             // no circle.
             DataCallbackHandle victim = cb[2];
             *cb[0] = [&r, victim](const HubEvent& e) {
                 r.heard.push_back("a:" + e.type);
                 r.hub.removeCallback(victim);
             };
         },
         {"a", "b", "d"},
         {"a", "b", "d"}},
        {"removal of an earlier callback",
         [](Rig& r, std::vector<DataCallbackHandle>& cb) {
             // Removing an entry that has already been called moves the rest forward by one. The
             // dispatch must allow for that, or d would be passed over.
             DataCallbackHandle victim = cb[0];
             *cb[2] = [&r, victim](const HubEvent& e) {
                 r.heard.push_back("c:" + e.type);
                 r.hub.removeCallback(victim);
             };
         },
         {"a", "b", "c", "d"},
         {"b", "c", "d"}},
        {"addition during dispatch",
         [](Rig& r, std::vector<DataCallbackHandle>& cb) {
             // On the second event b adds e again, which is a duplicate by then, so e is heard
             // once.
             auto added = r.recorder("e");
             *cb[1] = [&r, added](const HubEvent& e) {
                 r.heard.push_back("b:" + e.type);
                 r.hub.addCallback(added);
             };
         },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d", "e"}},
        {"removal and re-registration of a later callback",
         [](Rig& r, std::vector<DataCallbackHandle>& cb) {
             // Taking d out and putting it back makes it a new entry, which waits for the next
             // event like any other addition.
             DataCallbackHandle victim = cb[3];
             // Limits the swap to the first event. If it happened on every event, d would be put
             // off each time and never heard.
             auto once = std::make_shared<bool>(true);
             *cb[1] = [&r, victim, once](const HubEvent& e) {
                 r.heard.push_back("b:" + e.type);
                 if (*once) {
                     *once = false;
                     r.hub.removeCallback(victim);
                     r.hub.addCallback(victim);
                 }
             };
         },
         {"a", "b", "c"},
         {"a", "b", "c", "d"}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Rig r; // a fresh hub per scenario
        std::vector<DataCallbackHandle> cb = {r.recorder("a"), r.recorder("b"), r.recorder("c"), r.recorder("d")};
        // The functions are swapped before registration, so the hub never sees the plain recorders
        // they replace.
        s.act(r, cb);
        for (auto& c : cb) {
            r.hub.addCallback(c);
        }
        // Cuts the event type off each entry and empties the list, so that the second event starts
        // from nothing.
        const auto names = [&] {
            std::vector<std::string> out;
            for (const auto& h : r.heard) {
                out.push_back(h.substr(0, h.find(':')));
            }
            r.heard.clear();
            return out;
        };
        r.hub.triggerCallback(EVENT_DATA_UPDATE);
        EXPECT_EQ(names(), s.first);
        r.hub.triggerCallback(EVENT_DATA_UPDATE);
        EXPECT_EQ(names(), s.second);
    }
}

// The inner event runs through the whole list before the outer one goes on to b, which is why b
// hears the change before the pending event. The hub's own callback is removed meanwhile. It stood
// at the front, so a and b move from places 1 and 2 to 0 and 1, and an outer dispatch that simply
// went on to place 2 would miss b.
TEST(Registry, NestedEventInsideDispatchReachesEveryoneInOrder)
{
    Rig r;
    auto a = makeDataCallback([&r](const HubEvent& e) {
        r.heard.push_back("a:" + e.type);
        if (e.is(EVENT_SESSION_CHANGE_PENDING)) {
            // Sent only for the pending event; the inner event does not match, so this can't go on
            // for ever.
            r.hub.triggerModelEvent(EVENT_SESSION_CHANGE); // a decoder fires the pair from inside a dispatch
        }
    });
    auto b = makeDataCallback([&r](const HubEvent& e) {
        r.heard.push_back("b:" + e.type);
        if (e.is(EVENT_SESSION_CHANGE)) {
            r.hub.removeCallback(r.hub.ownCallback()); // a removal inside the nested dispatch
        }
    });
    r.hub.addCallback(a);
    r.hub.addCallback(b);
    r.hub.triggerModelEvent(EVENT_SESSION_CHANGE_PENDING);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"a:SessionChangePending", "a:SessionChange", "b:SessionChange",
                                                 "b:SessionChangePending"}));
}

// Signal callbacks: the frame's callback is first; a signal that changes the page makes the leaving
// page remove its own signal callback and the new page add one, all within one dispatch.
TEST(Registry, PageChangeInsideSignalDispatch)
{
    Rig r;
    std::vector<std::string> calls;
    SignalCallbackHandle racePage;
    SignalCallbackHandle timingPage =
        makeSignalCallback([&](int f) { calls.push_back("timing:" + std::to_string(f)); });
    racePage = makeSignalCallback([&](int f) { calls.push_back("race:" + std::to_string(f)); });
    // Captures both page handles by reference and acts only on the timing signal, so the later
    // layout signal leaves the list alone.
    auto frame = makeSignalCallback([&](int f) {
        calls.push_back("frame:" + std::to_string(f));
        if (f == SIGNAL_TIMING_PAGE) {
            r.hub.removeSignalCallback(racePage); // the race page hides
            r.hub.addSignalCallback(timingPage);  // the timing page shows
        }
    });
    r.hub.addSignalCallback(frame);
    r.hub.addSignalCallback(racePage);
    r.hub.addSignalCallback(racePage);
    // Adding the race page twice leaves one entry, next to the frame's.
    EXPECT_EQ(r.hub.signalCallbacks().size(), 2u);

    test::LogCapture log;
    r.hub.triggerSignalCallbacks(SIGNAL_TIMING_PAGE);
    // Of the three only the frame is called: the race page was removed before its turn, and the
    // timing page came in too late for this dispatch.
    EXPECT_EQ(calls, (std::vector<std::string>{"frame:4"}));
    EXPECT_TRUE(log.contains("sending func 4 to callback in pos 1"));
    EXPECT_FALSE(log.contains("to callback in pos 2"));

    calls.clear();
    r.hub.triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
    EXPECT_EQ(calls, (std::vector<std::string>{"frame:202", "timing:202"}));
    // The timing page now has the second place, which the race page held before.
    EXPECT_TRUE(log.contains("sending func 202 to callback in pos 2"));
}

TEST(Registry, SignalRegistryLogsAndIgnoresUnknownRemovals)
{
    Rig r;
    test::LogCapture log;
    auto s = makeSignalCallback([](int) {});
    r.hub.addSignalCallback(s);
    r.hub.addSignalCallback(s);
    // Adding a signal callback writes the same line whether or not the handle is already in the
    // list, unlike addCallback, which logs a duplicate differently.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"[DP] addSignalCallback - new callback registered",
                                                   "[DP] addSignalCallback - new callback registered"}));
    log.lines.clear();
    // A handle that was never registered is passed over without a log line.
    r.hub.removeSignalCallback(makeSignalCallback([](int) {}));
    EXPECT_TRUE(log.lines.empty());
    r.hub.removeSignalCallback(s);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"[DP] removeSignalCallback - callback removed"}));
}

TEST(Registry, ProcessSignalFuncPassesOnlyThisDeviceGroup)
{
    Rig r;
    std::vector<int> got;
    test::LogCapture log;
    r.hub.state().deviceGroup = 2;
    // The group matches here, so it is the empty list alone that keeps this quiet.
    r.hub.telemetry().processSignalFunc(2, SIGNAL_NEXT_PAGE); // no callbacks yet: nothing, no log
    EXPECT_TRUE(log.lines.empty());

    // The handle is a temporary, so the hub's list is what keeps the callback alive for the calls
    // below.
    r.hub.addSignalCallback(makeSignalCallback([&](int f) { got.push_back(f); }));
    // Registering wrote a line of its own, which would spoil the checks on the log.
    log.lines.clear();
    // Group 1 is not this device's group, so the signal is dropped before it is logged or passed
    // on.
    r.hub.telemetry().processSignalFunc(1, SIGNAL_NEXT_PAGE);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(log.lines.empty());

    r.hub.telemetry().processSignalFunc(2, SIGNAL_PREV_LAYOUT);
    EXPECT_EQ(got, (std::vector<int>{203}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"telemetry.processSignalFunc signalFunc = 203, grp = 2"}));
}

} // namespace
} // namespace velkor
