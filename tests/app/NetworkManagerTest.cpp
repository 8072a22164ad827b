/*
 * Drives a NetworkManager over loopback UDP sockets while a fake clock decides when its timers
 * fire. A test starts listening, sends from a peer, waits until the datagrams have arrived and
 * then advances the clock; the polls run inside that advance and hand events to the fixture's
 * handler, which records them. Because arrival and polling are separate steps, the tests can state
 * exactly how many datagrams a given millisecond delivers. Many of them first step to 15 ms, so
 * that the next millisecond is the first poll. Log lines, alerts and the number of pending timers
 * show the rest of the manager's state.
 */
#include "app/NetworkManager.h"
#include "base/LimitedLog.h"
#include "platform/AlertService.h"
#include "platform/FakeTimeSource.h"
#include "support/LogCapture.h"
#include "support/Loopback.h"

#include <gtest/gtest.h>

#include <QHostInfo>
#include <QUdpSocket>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace velkor {
namespace {

using platform::FakeAlertService;
using platform::FakeTimeSource;
using test::LoopbackPeer;

NetworkOptions loopbackOptions()
{
    NetworkOptions options;
    options.bindAddress = "127.0.0.1";
    options.keepAliveAddress = "127.0.0.1";
    options.keepAlivePort = 9; // replaced by a peer's port where a test listens for it
    options.probeAddress = "127.0.0.1";
    return options;
}

// An event holds either raw bytes or JSON, and bytes() is null for the latter. Bytes are copied by
// length, so zeros survive. JSON is written out anew, so spacing and key order can differ from
// what was sent.
std::string textOf(const NetworkEvent& event)
{
    if (const auto* bytes = event.bytes())
        return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return event.json()->dump();
}

class NetworkManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ensureCoreApplication();
        make(loopbackOptions());
    }

    void make(NetworkOptions options, platform::TimeSource* clock = nullptr)
    {
        // The old manager is destroyed first; plain assignment would build the new one while the
        // old still held its socket and timers. A clock passed in is not owned and must outlive
        // the manager, so a test with a local clock resets net before it returns.
        net.reset();
        net = std::make_unique<NetworkManager>("UDP", clock != nullptr ? *clock : time, alerts, std::move(options));
        net->setHandler([this](const NetworkEvent& event) {
            // Recorded before onEvent runs, so a callback that restarts the manager or sends more
            // traffic does so with the current event already counted.
            events.push_back(event);
            if (onEvent)
                onEvent(event);
        });
    }

    /// Starts on a free port with the default first-poll delay of 16 ms.
    std::uint16_t listen(bool raw = true)
    {
        const std::uint16_t port = test::freeUdpPort();
        EXPECT_TRUE(net->startDiscover(port));
        // Setting the mode after the start loses nothing, since no poll runs until the clock is
        // advanced.
        net->setRawMode(raw);
        return port;
    }

    /// Sends the datagrams and waits until they wait in the receiver's socket.
    void sendAll(std::uint16_t port, const std::vector<std::string>& datagrams)
    {
        for (const auto& d : datagrams)
            ASSERT_TRUE(peer.send(port, d));
        // settle returns what the peer itself has received, so an empty result also means that
        // nothing was sent back to it.
        ASSERT_TRUE(peer.settle().empty());
    }

    /// Advances the clock and returns how many datagrams were delivered meanwhile.
    std::size_t deliveredDuring(std::int64_t ms)
    {
        // Polls run inside advance, so the growth of the list is what they delivered. At the
        // normal pace, 1 ms covers a single poll.
        const std::size_t before = events.size();
        time.advance(ms);
        return events.size() - before;
    }

    test::LogCapture log;
    FakeTimeSource time;
    FakeAlertService alerts;
    LoopbackPeer peer;
    std::vector<NetworkEvent> events;
    std::function<void(const NetworkEvent&)> onEvent;
    // Declared last and so destroyed first, while the clock, the alerts and the event list its
    // handler writes to still exist.
    std::unique_ptr<NetworkManager> net;
};

TEST_F(NetworkManagerTest, CreationChecksThePrefixAndNamesTheEvent)
{
    EXPECT_EQ(net->eventName(), "UDP_ClientReceive");
    EXPECT_TRUE(log.contains("Network - Using Qt Network "));
    EXPECT_TRUE(log.contains("Initialised a UDP Discovery socket"));
    EXPECT_FALSE(net->isListening());
    // Written as try and catch because the text of the exception is checked as well as its type.
    try {
        NetworkManager unnamed("", time, alerts, loopbackOptions());
        FAIL() << "an empty prefix was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "You must specify a runtime event prefix");
    }
}

TEST_F(NetworkManagerTest, PortTable)
{
    struct Case
    {
        std::optional<int> port;
        const char* logged;
    };
    // The upper bound is exclusive: 65535 is refused here, and 65534 is accepted below. A missing
    // port is logged as "none".
    for (const Case& c : {Case{0, "INVALID PORT: 0"}, Case{-1, "INVALID PORT: -1"}, Case{65535, "INVALID PORT: 65535"},
                          Case{std::nullopt, "INVALID PORT: none"}}) {
        SCOPED_TRACE(c.logged);
        EXPECT_FALSE(net->startDiscover(c.port, 20));
        EXPECT_TRUE(log.contains(std::string("-=-NET-=- net:startDiscover - ") + c.logged));
        EXPECT_FALSE(net->isListening());
    }
    // A refused port is only logged. The alert is kept for a bind that fails, and no timer may be
    // left behind in either case.
    EXPECT_TRUE(alerts.alerts.empty());
    EXPECT_EQ(time.pending(), 0u);

    // This start really binds, so the test needs port 65534 to be free on the host.
    EXPECT_TRUE(net->startDiscover(65534, 20));
    EXPECT_TRUE(net->isListening());
    EXPECT_EQ(net->connectedPort(), 65534);
    EXPECT_TRUE(log.contains("-=-NET-=- net:startDiscover - UDP Discover Server started on port 65534"));
    EXPECT_TRUE(log.contains("-=-NET-=- ***** Starting Receive Timer *****"));
}

TEST_F(NetworkManagerTest, BindFailureShowsTheNetworkErrorAlert)
{
    QUdpSocket holder;
    // Port 0 lets the system pick a free port, and DontShareAddress keeps it exclusive, so the
    // manager's own bind to it must fail.
    ASSERT_TRUE(holder.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress));
    const std::string port = std::to_string(holder.localPort());

    EXPECT_FALSE(net->startDiscover(holder.localPort(), 20));
    EXPECT_FALSE(net->isListening());
    EXPECT_EQ(net->connectedPort(), 0);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    const auto& alert = alerts.alerts[0];
    EXPECT_EQ(alert.title, "Network Error");
    // The socket's error text follows the prefix and depends on the platform. The test therefore
    // only requires that there is some, then expects the same text in the log line.
    const std::string prefix = "Unable to establish a UDP socket on port " + port + "! ";
    ASSERT_GT(alert.message.size(), prefix.size());
    EXPECT_EQ(alert.message.substr(0, prefix.size()), prefix);
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(log.contains("-=-NET-=- net:startDiscover - Failed to bind socket to port " + port + " - " +
                             alert.message.substr(prefix.size())));
    EXPECT_EQ(time.pending(), 0u);
}

TEST_F(NetworkManagerTest, SenderFilterDropsOtherSendersAndThePollGoesOn)
{
    LoopbackPeer stranger("127.0.0.2");
    if (!stranger.bound())
        GTEST_SKIP() << "127.0.0.2 is not usable on this host";
    const std::uint16_t port = listen();

    net->setIPAddressFilter("127.0.0.1");
    EXPECT_TRUE(log.contains("[NET] IP Filter ENABLED: 127.0.0.1"));
    log.lines.clear();
    // The stranger sends first, so the friend's datagram can arrive at 16 ms only if the poll
    // continues past the dropped one.
    ASSERT_TRUE(stranger.send(port, "stranger"));
    sendAll(port, {"friend"});
    EXPECT_EQ(deliveredDuring(16), 1u) << "the stranger's datagram is dropped and the same poll goes on";
    EXPECT_EQ(textOf(events.back()), "friend");
    EXPECT_TRUE(log.lines.empty()) << "dropped silently";

    net->setIPAddressFilter("");
    EXPECT_TRUE(log.contains("[NET] IP Filter DISABLED"));
    ASSERT_TRUE(stranger.send(port, "stranger"));
    sendAll(port, {"friend"});
    EXPECT_EQ(deliveredDuring(1), 2u);
}

// Dropped datagrams must not use up a poll's share of three. If they did, the 1000 polls would
// take about 3000 of the more than 10,000 datagrams sent, and allowed ones would be left waiting
// or lost once the socket buffer was full.
TEST_F(NetworkManagerTest, SenderFilterDecodesEveryAllowedDatagramUnderAFlood)
{
    LoopbackPeer stranger("127.0.0.2");
    if (!stranger.bound())
        GTEST_SKIP() << "127.0.0.2 is not usable on this host";
    const std::uint16_t port = listen();
    net->setIPAddressFilter("127.0.0.1");
    time.advance(15);

    // One second: 10,000 datagrams from 127.0.0.2, ten each millisecond, and 60 from the allowed 127.0.0.1.
    int sentAllowed = 0;
    for (int ms = 0; ms < 1000; ++ms) {
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(stranger.send(port, "flood " + std::to_string(ms * 10 + i)));
        // Every 16th millisecond gives 63 chances in 1000, so the cap decides: the 60th and last
        // allowed datagram goes out at ms = 944.
        if (ms % 16 == 0 && sentAllowed < 60) {
            ASSERT_TRUE(peer.send(port, "allowed " + std::to_string(sentAllowed++)));
        }
        // Loopback keeps order: once the marker is back, everything sent before it has arrived.
        ASSERT_TRUE(peer.settle().empty());
        time.advance(1);
    }
    time.advance(100);
    ASSERT_EQ(sentAllowed, 60);
    ASSERT_EQ(events.size(), 60u) << "every allowed datagram is decoded";
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(textOf(events[static_cast<std::size_t>(i)]), "allowed " + std::to_string(i));
}

TEST_F(NetworkManagerTest, InvalidJsonIsDroppedAndTheNextDatagramStillTaken)
{
    const std::uint16_t port = listen(false);
    const std::string valid = R"({"net":["r3eupdate",6],"speed":12.5})";
    // Plain text, an empty datagram, a cut-off object, text after a complete value, bytes that are
    // not UTF-8, and 30,000 opening brackets that are never closed.
    const std::vector<std::string> invalid = {
        "not json", "", R"({"net":)", "{} trailing", std::string("\"\xff\xfe\""), std::string(30000, '['),
    };
    time.advance(15);
    for (const auto& bad : invalid) {
        SCOPED_TRACE(bad.substr(0, 20));
        // A second apart: the line is logged at most once a second.
        time.advance(LimitedLog::IntervalMs);
        log.lines.clear();
        // The bad datagram goes first, so the valid one arriving in the same 1 ms poll shows that
        // a refusal does not end the poll.
        sendAll(port, {bad, valid});
        ASSERT_EQ(deliveredDuring(1), 1u);
        EXPECT_TRUE(log.contains("Error, failed to decode recvMsg!"));
        const nlohmann::json* json = events.back().json();
        ASSERT_NE(json, nullptr);
        EXPECT_EQ(events.back().name, "UDP_ClientReceive");
        EXPECT_EQ((*json)["net"][0], "r3eupdate");
        EXPECT_EQ((*json)["speed"], 12.5);
    }
}

TEST_F(NetworkManagerTest, MalformedFloodLogsAtMostOneLinePerReasonASecondWithCounts)
{
    const std::uint16_t port = listen(false);
    time.advance(15);
    // Well-formed JSON, so only the depth limit can refuse it. That gives the flood two separate
    // reasons, each with its own log allowance.
    const std::string deep = std::string(64, '[') + std::string(64, ']');
    // 10,000 datagrams, half not JSON and half nested 64 deep, in batches the socket holds.
    for (int batch = 0; batch < 50; ++batch) {
        std::vector<std::string> datagrams;
        for (int i = 0; i < 100; ++i)
            datagrams.push_back(i % 2 == 0 ? "not json " + std::to_string(i) : deep);
        sendAll(port, datagrams);
        // Refused datagrams count towards the three a poll takes, so a batch of 100 needs 34
        // polls: 33 take 99 and the last takes one. The socket is empty again before the next
        // batch.
        ASSERT_EQ(deliveredDuring(34), 0u);
    }
    // The clock moves 15 + 50 * 34 = 1715 ms; counted from zero, that gives 1715 / 1000 + 1 = 2,
    // the most lines each reason may log.
    const std::int64_t seconds = time.nowMs() / 1000 + 1;
    // Lines about nesting carry the general error text too, so they are subtracted to leave those
    // for datagrams that are not JSON.
    const long invalid = log.count("Error, failed to decode recvMsg!") - log.count("Nested deeper");
    const long deepLines = log.count("Nested deeper than 16 levels");
    EXPECT_GE(invalid, 1);
    EXPECT_GE(deepLines, 1);
    EXPECT_LE(invalid, seconds);
    EXPECT_LE(deepLines, seconds);
    EXPECT_TRUE(log.contains("more left out since the last)")) << "later lines count what was left out";

    // Once the flood is over the next refusal is logged again.
    time.advance(LimitedLog::IntervalMs);
    log.lines.clear();
    sendAll(port, {"still not json"});
    time.advance(1);
    EXPECT_EQ(log.count("Error, failed to decode recvMsg!"), 1);
}

TEST_F(NetworkManagerTest, MessageNestedTooDeeplyIsRefusedAndTheMessagesOfTheGamesPass)
{
    const std::uint16_t port = listen(false);
    time.advance(15);
    // The enclosing object is the first level, so levels - 1 arrays are added. nested(16) has 15
    // arrays and just passes; nested(17) has 16 and is refused.
    const auto nested = [](int levels) {
        return R"({"net":["r3eupdate",6],"x":)" + std::string(static_cast<std::size_t>(levels - 1), '[') + "1" +
               std::string(static_cast<std::size_t>(levels - 1), ']') + "}";
    };
    // Brackets inside texts do not count.
    const std::string bracketsInText = R"({"net":["r3eupdate",6],"name":")" + std::string(100, '[') + R"(\"["})";
    sendAll(port, {nested(64), nested(17), nested(16), bracketsInText});
    time.advance(2); // refused datagrams count as taken: two polls
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].json()->dump(), nlohmann::json::parse(nested(16)).dump());
    EXPECT_EQ((*events[1].json())["name"], std::string(100, '[') + "\"[");
    EXPECT_EQ(log.count("Nested deeper than 16 levels"), 1) << "two refused, one line";
}

TEST_F(NetworkManagerTest, RawDatagramsArriveWholeAndExact)
{
    const std::uint16_t port = listen(true);
    EXPECT_TRUE(log.contains("Raw Mode = true"));
    time.advance(15);
    // The sizes include both ends: an empty datagram is still delivered as an event with bytes,
    // and 65507 is the largest UDP payload over IPv4, 65535 less 20 bytes of IP header and 8 of
    // UDP header.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{1400}, std::size_t{9000}, std::size_t{65507}}) {
        SCOPED_TRACE(size);
        std::string datagram(size, '\0');
        // Steps of 7 run through all 256 byte values before repeating, zero included, and adding
        // the size shifts the start: size 1400 begins with 120, 127. Cut, shifted or stale
        // contents would therefore differ.
        for (std::size_t i = 0; i < size; ++i)
            datagram[i] = static_cast<char>((i * 7 + size) & 0xff);
        sendAll(port, {datagram});
        ASSERT_EQ(deliveredDuring(1), 1u);
        ASSERT_NE(events.back().bytes(), nullptr);
        EXPECT_EQ(textOf(events.back()), datagram);
    }
}

TEST_F(NetworkManagerTest, NormalPacingTakesThreeAPollEveryMillisecond)
{
    const std::uint16_t port = listen();
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back("datagram " + std::to_string(i));
    sendAll(port, ten);

    // The first poll is due at 16 ms, so 15 ms deliver nothing. The ten datagrams then go out in
    // order as 3, 3, 3 and 1, and the fifth poll finds the socket empty.
    EXPECT_EQ(deliveredDuring(15), 0u);
    std::vector<std::size_t> perPoll;
    for (int poll = 0; poll < 5; ++poll)
        perPoll.push_back(deliveredDuring(1));
    EXPECT_EQ(perPoll, (std::vector<std::size_t>{3, 3, 3, 1, 0}));
    ASSERT_EQ(events.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(textOf(events[static_cast<std::size_t>(i)]), ten[static_cast<std::size_t>(i)]);
}

/// Counts the timers started through it.
class CountingTimeSource : public platform::TimeSource
{
public:
    // Holds a reference, so the inner clock must outlive it. Time and cancellation pass straight
    // through, which means that advancing the fixture's clock still fires timers started here.
    explicit CountingTimeSource(FakeTimeSource& inner) : inner_(inner) {}
    std::int64_t nowMs() const override { return inner_.nowMs(); }
    platform::TimerId start(std::int64_t delayMs, std::function<void()> fn, int count = 1) override
    {
        ++started;
        return inner_.start(delayMs, std::move(fn), count);
    }
    void cancel(platform::TimerId id) override { inner_.cancel(id); }
    int started = 0;

private:
    FakeTimeSource& inner_;
};

// The receive poll runs every millisecond for as long as the app listens: a poll, idle or busy, starts no timer of
// its own (the pacing above stays as it was).
TEST_F(NetworkManagerTest, PollsStartNoTimersOfTheirOwn)
{
    CountingTimeSource counting(time);
    make(loopbackOptions(), &counting);
    const std::uint16_t port = listen();
    const int afterStart = counting.started;
    time.advance(16); // the first poll moves to the 1 ms pace
    // The one extra start is the repeating 1 ms timer that replaces the first-poll delay. The
    // count must then stay the same through idle polls, a busy one and more idle ones.
    EXPECT_EQ(counting.started, afterStart + 1);
    time.advance(200);
    sendAll(port, {"a", "b", "c", "d"});
    EXPECT_EQ(deliveredDuring(1), 3u);
    EXPECT_EQ(deliveredDuring(1), 1u);
    time.advance(200);
    EXPECT_EQ(counting.started, afterStart + 1);
    EXPECT_TRUE(net->stopDiscover());
    EXPECT_EQ(time.pending(), 0u);
    net.reset(); // before the counting clock goes
}

TEST_F(NetworkManagerTest, LegacyPacingTakesTwoEverySeventhPollAndWaitsWhenIdle)
{
    net->setUDPCompatibilityMode(false, true);
    EXPECT_TRUE(log.contains("-=-NET-=- Use Legacy NetCode = true"));
    EXPECT_FALSE(net->isListening()) << "switching while idle only stores the mode";
    const std::uint16_t port = listen();
    sendAll(port, std::vector<std::string>(30, "x"));

    time.advance(15);
    std::vector<std::size_t> perPoll;
    // The limit of 40 polls ends the loop if datagrams go missing, so the comparison below fails
    // instead of the test hanging.
    while (events.size() < 30 && perPoll.size() < 40)
        perPoll.push_back(deliveredDuring(1));
    // 24 polls with one datagram and 3 with two make up the 30 sent.
    std::vector<std::size_t> expected(27, 1);
    expected[7] = expected[14] = expected[21] = 2; // polls 8, 15 and 22
    EXPECT_EQ(perPoll, expected);

    // Poll 28 finds nothing, so the next one comes 8 ms later.
    EXPECT_EQ(deliveredDuring(1), 0u);
    sendAll(port, {"late"});
    EXPECT_EQ(deliveredDuring(7), 0u);
    EXPECT_EQ(deliveredDuring(1), 1u);
}

TEST_F(NetworkManagerTest, LegacySwitchRestartsThePortWithTheSameFirstPollDelay)
{
    const std::uint16_t port = test::freeUdpPort();
    // A delay other than the default, so the restart can be seen to reuse the caller's value and
    // not fall back to 16 ms.
    ASSERT_TRUE(net->startDiscover(port, 40));
    time.advance(100);
    log.lines.clear();

    net->setUDPCompatibilityMode(false, true);
    EXPECT_TRUE(log.contains("-=-NET-=- net:stopDiscover - Stopped UDP Discvery Server"));
    EXPECT_TRUE(
        log.contains("-=-NET-=- net:startDiscover - UDP Discover Server started on port " + std::to_string(port)));
    EXPECT_TRUE(net->isListening());
    EXPECT_EQ(net->connectedPort(), port);

    // An empty object is valid JSON, so it is delivered whether or not raw mode is on. It arrives
    // on the 40th millisecond after the restart.
    sendAll(port, {"{}"});
    EXPECT_EQ(deliveredDuring(39), 0u);
    EXPECT_EQ(deliveredDuring(1), 1u);

    // The same mode again changes nothing.
    log.lines.clear();
    net->setUDPCompatibilityMode(false, true);
    EXPECT_FALSE(log.contains("Stopped UDP Discvery Server"));
}

TEST_F(NetworkManagerTest, KeepAliveSendsWakeupOnlyWhileListening)
{
    LoopbackPeer target;
    NetworkOptions options = loopbackOptions();
    // The peer's own port becomes the keep-alive destination, so whatever the manager sends turns
    // up in target.settle().
    options.keepAlivePort = target.port();
    make(options);

    net->setUDPCompatibilityMode(true, false);
    EXPECT_TRUE(log.contains("-=-NET-=- UDPCompatibilityMode = true"));
    time.advance(3000);
    EXPECT_TRUE(target.settle().empty()) << "idle: nothing is sent";

    const std::uint16_t port = test::freeUdpPort();
    ASSERT_TRUE(net->startDiscover(port, 20));
    // One message a second: two seconds of listening give two. The three idle seconds before are
    // not made up for.
    time.advance(2000);
    EXPECT_EQ(target.settle(), (std::vector<std::string>{"WAKEUP", "WAKEUP"}));

    net->stopDiscover();
    time.advance(2000);
    EXPECT_TRUE(target.settle().empty());
    EXPECT_EQ(time.pending(), 1u) << "the keep-alive timer keeps running while idle";

    net->setUDPCompatibilityMode(false, false);
    EXPECT_EQ(time.pending(), 0u);
}

// Reads the clock as moving on by a second every time it is asked.
class RacingClock : public platform::TimeSource
{
public:
    // The first reading is 1000 and each later one is a second more, so a time limit can be
    // reached without waiting. The value is mutable because nowMs is const.
    std::int64_t nowMs() const override { return now_ += 1000; }
    platform::TimerId start(std::int64_t delayMs, std::function<void()> fn, int count) override
    {
        return timers_.start(delayMs, std::move(fn), count);
    }
    void cancel(platform::TimerId id) override { timers_.cancel(id); }

private:
    mutable std::int64_t now_ = 0;
    // Nothing advances this inner clock, so timers started through it never fire and no poll
    // competes with the flush for datagrams.
    FakeTimeSource timers_;
};

TEST_F(NetworkManagerTest, FlushDiscardsWaitingDatagramsWithinItsBounds)
{
    net->flushReceiveBuffer();
    EXPECT_FALSE(log.contains("flushReceiveBuffer")) << "idle: does nothing";

    const std::uint16_t port = listen();
    sendAll(port, std::vector<std::string>(5, "old"));
    net->flushReceiveBuffer();
    EXPECT_TRUE(log.contains("net:flushReceiveBuffer flushed 5 messages"));
    EXPECT_EQ(deliveredDuring(100), 0u);

    RacingClock clock;
    make(loopbackOptions(), &clock);
    const std::uint16_t slowPort = listen();
    // Six are waiting but four are flushed. This fits one reading at the start and one after each
    // datagram: 1, 2, 3 and then 4 seconds have passed, and the fourth is the first beyond the
    // limit of 3.
    sendAll(slowPort, std::vector<std::string>(6, "old"));
    net->flushReceiveBuffer();
    EXPECT_TRUE(log.contains("net:flushReceiveBuffer exceeded 3 seconds" + std::string(45, '!')));
    EXPECT_TRUE(log.contains("net:flushReceiveBuffer flushed 4 messages"));
    net.reset(); // before the clock it uses
}

TEST_F(NetworkManagerTest, RestartInsideADeliveryGoesOnWithTheNewSocket)
{
    const std::uint16_t first = listen();
    const std::uint16_t second = test::freeUdpPort();
    onEvent = [&](const NetworkEvent& event) {
        if (textOf(event) != "switch")
            return;
        net->stopDiscover();
        ASSERT_TRUE(net->startDiscover(second, 20));
        // Sent from inside the handler, so both are waiting in the new socket when the running
        // poll resumes. Neither text is JSON, so their arrival also shows that raw mode survives
        // the restart.
        sendAll(second, {"new 1", "new 2"});
    };
    sendAll(first, {"switch", "left behind"});

    // The share of three spans the switch: one datagram from the old socket and two from the new.
    // "left behind" is lost with the old socket.
    EXPECT_EQ(deliveredDuring(16), 3u) << "the same poll takes the new socket's datagrams";
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(textOf(events[1]), "new 1");
    EXPECT_EQ(textOf(events[2]), "new 2");
    // No event loop runs here, so objects handed to deleteLater are destroyed by this call.
    // Receiving must still work afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sendAll(second, {"new 3"});
    // Polling stays at the 1 ms pace after a restart inside a poll; the 20 ms first-poll delay is
    // not waited for.
    EXPECT_EQ(deliveredDuring(1), 1u);
    EXPECT_EQ(net->connectedPort(), second);
}

TEST_F(NetworkManagerTest, FailedRestartInsideADeliveryLeavesNoTimerRunning)
{
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress));
    const std::uint16_t port = listen();
    // Once the handler returns there is no socket to read, so the running poll must end without
    // taking "more" and without starting its timer again.
    onEvent = [&](const NetworkEvent&) {
        net->stopDiscover();
        EXPECT_FALSE(net->startDiscover(holder.localPort(), 20));
    };
    sendAll(port, {"switch", "more"});
    EXPECT_EQ(deliveredDuring(16), 1u);
    EXPECT_EQ(alerts.alerts.size(), 1u);
    EXPECT_FALSE(net->isListening());
    EXPECT_EQ(time.pending(), 0u);
}

TEST_F(NetworkManagerTest, StopEndsPollingAndTheTcpRenewal)
{
    EXPECT_FALSE(net->stopDiscover());
    EXPECT_TRUE(log.contains("-=-NET-=- net:stopDiscover - Stop Server aborted, no active server"));

    const std::uint16_t port = listen();
    // One minute of listening brings exactly one renewal. The two further minutes after the stop
    // must add none, so the count at the end is still 1.
    time.advance(60000);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "resetting tcp obj for wifi keepalive"), 1);

    // Left waiting in the socket on purpose: stopping discards it, and it must not be delivered
    // later.
    sendAll(port, {"unread"});
    EXPECT_TRUE(net->stopDiscover());
    EXPECT_TRUE(log.contains("-=-NET-=- ***** Stopping Receive Timer *****"));
    EXPECT_TRUE(log.contains("-=-NET-=- net:stopDiscover - Stopped UDP Discvery Server"));
    EXPECT_EQ(net->connectedPort(), 0);
    EXPECT_EQ(time.pending(), 0u);
    EXPECT_EQ(deliveredDuring(120000), 0u);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "resetting tcp obj for wifi keepalive"), 1);
}

TEST_F(NetworkManagerTest, NetworkDetailsReportTheRoutesLocalAddress)
{
    const NetworkDetails details = net->myNetworkDetails();
    EXPECT_EQ(details.address, "127.0.0.1");
    EXPECT_EQ(details.hostName, QHostInfo::localHostName().toStdString());
}

} // namespace
} // namespace velkor
