/*
 * Checks the datagram record format, the text preview, the paced sender and the two command-line
 * programs built around them. The format and preview tests work on bytes in memory, while one
 * sender test goes through a real loopback socket. The last test runs listener and sender as
 * separate processes and takes the data full circle: a text file is sent, recorded to disk, parsed
 * here and played to a new peer. Wherever delivery is expected, the receiver is ready before the
 * sender starts, because UDP does not resend what arrived too early.
 */
#include "support/Loopback.h"
#include "tools/udp/DatagramFile.h"
#include "tools/udp/PacedSender.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>

namespace velkor::tools {
namespace {

Datagram bytesOf(const std::string& text)
{
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return Datagram(first, first + text.size());
}

std::string textOf(const Datagram& d)
{
    return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

TEST(DatagramStream, RoundTripsAndRefusesEveryCutThatIsNotARecordBoundary)
{
    // Text, an empty datagram and a run of non-text bytes. The empty one must still add bytes to
    // the stream, or the parser could not give it back.
    const std::vector<Datagram> datagrams = {bytesOf("{\"net\":[\"acupdate\",7]}"), bytesOf(""),
                                             Datagram(1367, std::byte{0xa5})};
    std::vector<std::byte> stream;
    // boundaries[k] is the stream size after k records, so the index of a boundary is also the
    // number of whole records before it. The leading 0 makes an empty stream a valid one with no
    // datagrams.
    std::vector<std::size_t> boundaries = {0};
    for (const auto& d : datagrams) {
        appendDatagramRecord(stream, d);
        boundaries.push_back(stream.size());
    }
    const DatagramList whole = parseDatagramStream(stream);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_EQ(whole.datagrams, datagrams);

    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        const DatagramList part = parseDatagramStream(std::span(stream).first(cut));
        const auto boundary = std::find(boundaries.begin(), boundaries.end(), cut);
        if (boundary != boundaries.end()) {
            EXPECT_TRUE(part.ok()) << part.error;
            EXPECT_EQ(part.datagrams.size(), static_cast<std::size_t>(boundary - boundaries.begin()));
        } else {
            // A cut inside a record must fail as a whole instead of quietly returning the records
            // before it.
            EXPECT_FALSE(part.ok());
            EXPECT_EQ(part.error.rfind("record ", 0), 0u) << part.error;
        }
    }
}

TEST(DatagramStream, RefusesALengthBeyondOneDatagram)
{
    // The length is read low byte first: e4 ff 00 00 is 0xffe4, or 65508, one more than the
    // largest UDP payload over IPv4. No payload follows, yet the error names the length, so the
    // limit is tested before the missing bytes are noticed.
    const std::vector<std::byte> stream = {std::byte{0xe4}, std::byte{0xff}, std::byte{0}, std::byte{0}};
    const DatagramList list = parseDatagramStream(stream);
    EXPECT_EQ(list.error, "record 1 at offset 0: length 65508 exceeds 65507");
}

TEST(DatagramPreview, ShowsTextAsTextAndBinaryAsHex)
{
    // A line break becomes a space, which keeps the preview on one line. The limit counts bytes of
    // the datagram, not characters of output: with a limit of 2, the binary case prints two hex
    // pairs.
    EXPECT_EQ(previewDatagram(bytesOf("{\"a\":\n1}"), 64), "{\"a\": 1}");
    EXPECT_EQ(previewDatagram(bytesOf("abcdef"), 3), "abc ...");
    EXPECT_EQ(previewDatagram(Datagram{std::byte{0}, std::byte{0x1f}, std::byte{0xff}}, 2), "00 1f ...");
    EXPECT_EQ(previewDatagram({}, 8), "");
}

TEST(PacedSender, SendsOnlyWithinLoopback)
{
    for (const char* address : {"127.0.0.1", "127.200.3.4"})
        EXPECT_TRUE(isLoopback(QHostAddress(address))) << address;
    for (const char* address : {"128.0.0.1", "126.255.255.255", "0.0.0.0", "::1", "::ffff:127.0.0.1"})
        EXPECT_FALSE(isLoopback(QHostAddress(address))) << address;

    // Refused before anything is sent; the address is this host's own, so even a regression stays on the machine.
    const SendReport refused = PacedSender(QHostAddress("0.0.0.0"), 5606).run({bytesOf("x")}, 0, 1);
    EXPECT_EQ(refused.sent, 0u);
    EXPECT_NE(refused.error.find("only 127.0.0.0/8"), std::string::npos);
}

TEST(PacedSender, CyclesThroughTheDatagramsInOrder)
{
    test::LoopbackPeer target;
    std::vector<std::size_t> sent;
    const SendReport report =
        PacedSender(QHostAddress(QHostAddress::LocalHost), target.port())
            .run({bytesOf("one"), bytesOf("two")}, 2000, 3, [&](std::size_t i) { sent.push_back(i); });
    EXPECT_EQ(report.sent, 3u);
    EXPECT_EQ(report.failed, 0u);
    // The callback gets the running number of the send, not the index into the list: the third
    // send reports 2 although it repeats datagram 0.
    EXPECT_EQ(sent, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(target.settle(), (std::vector<std::string>{"one", "two", "one"}));
}

// Reads the process's output until `text` appears or 5 s pass.
bool waitForOutput(QProcess& process, const QString& text, QString& output)
{
    // One deadline covers the whole loop. Each wait gets just the time that is left, so output
    // trickling in cannot stretch the limit.
    const QDeadlineTimer deadline(5000);
    while (!output.contains(text)) {
        if (deadline.hasExpired() || !process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
        output += QString::fromUtf8(process.readAllStandardOutput());
    }
    return true;
}

TEST(UdpTools, ListenerRecordsWhatTheSenderPlaysAndTheRecordingPlaysBack)
{
    test::ensureCoreApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString raw = dir.filePath("message.json");
    const QString capture = dir.filePath("capture.bin");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the sender process opens it.
    std::ofstream(raw.toStdString(), std::ios::binary) << R"({"net":["irupdate",3]})";

    const QString port = QString::number(test::freeUdpPort());
    QProcess listener;
    listener.start(VELKOR_UDP_LISTEN, {"-p", port, "-n", "2", "--record", capture, "--seconds", "10"});
    QString heard;
    // Without this wait the sender could fire before the listener has bound its port, and the
    // datagrams would be lost.
    ASSERT_TRUE(waitForOutput(listener, "listening on 127.0.0.1:" + port, heard)) << heard.toStdString();

    QProcess sender;
    sender.start(VELKOR_UDP_SEND, {"-p", port, "-r", "500", "-n", "2", raw});
    ASSERT_TRUE(sender.waitForFinished(5000));
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().toStdString();
    ASSERT_TRUE(listener.waitForFinished(5000));
    // Appended, because the earlier reads have already taken the first part of the output out of
    // the process.
    heard += QString::fromUtf8(listener.readAllStandardOutput());
    EXPECT_TRUE(heard.contains("#2 ")) << heard.toStdString();
    EXPECT_TRUE(heard.contains("22 bytes  {\"net\":[\"irupdate\",3]}")) << heard.toStdString();
    // The message is 22 bytes long and is sent twice, hence 44.
    EXPECT_TRUE(heard.contains("received 2 datagrams, 44 bytes")) << heard.toStdString();

    const DatagramList recorded = readDatagramFile(capture.toStdString(), DatagramFileFormat::Stream);
    ASSERT_TRUE(recorded.ok()) << recorded.error;
    ASSERT_EQ(recorded.datagrams.size(), 2u);
    EXPECT_EQ(textOf(recorded.datagrams[1]), R"({"net":["irupdate",3]})");

    test::LoopbackPeer target;
    // The finished QProcess object is started again. No -n is given here, and the two recorded
    // datagrams are expected once each.
    sender.start(VELKOR_UDP_SEND, {"-p", QString::number(target.port()), "--stream", "-r", "0", capture});
    ASSERT_TRUE(sender.waitForFinished(5000));
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().toStdString();
    EXPECT_EQ(target.settle().size(), 2u);
}

} // namespace
} // namespace velkor::tools
