// Sends datagrams from files to a loopback UDP port at a steady rate: a stand-in for a game or the
// companion program in end-to-end and load runs.
#include "tools/udp/DatagramFile.h"
#include "tools/udp/PacedSender.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace velkor::tools;

// Loads all the files before sending anything, so reading from disk cannot disturb the pace and a
// bad file stops the program with nothing sent. Exit code 2 stands for wrong usage, 1 for a file
// that cannot be read or for a failed send.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Sends the datagrams of the given files to a loopback UDP port.");
    parser.addHelpOption();
    parser.addPositionalArgument("files", "Raw files (each one datagram) or, with --stream, capture files.", "file...");
    const QCommandLineOption portOption({"p", "port"}, "Destination port.", "port");
    const QCommandLineOption rateOption({"r", "rate"}, "Datagrams per second; 0 sends as fast as possible.", "n", "60");
    const QCommandLineOption countOption({"n", "count"},
                                         "Datagrams to send in all, cycling through the files "
                                         "(default: each datagram once).",
                                         "n");
    const QCommandLineOption streamOption({"s", "stream"},
                                          "Files hold length-prefixed datagrams (32-bit little-endian length).");
    const QCommandLineOption hostOption("host", "Destination address in 127.0.0.0/8.", "address", "127.0.0.1");
    const QCommandLineOption fromOption("from", "Source address in 127.0.0.0/8.", "address", "127.0.0.1");
    parser.addOptions({portOption, rateOption, countOption, streamOption, hostOption, fromOption});
    // Ends the program by itself for --help and for unknown options.
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        std::fprintf(stderr, "velkor_udp_send: --port 1..65535 is required\n");
        return 2;
    }
    const double rate = parser.value(rateOption).toDouble(&ok);
    if (!ok || rate < 0) {
        std::fprintf(stderr, "velkor_udp_send: --rate must be a number of at least 0\n");
        return 2;
    }
    if (parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "velkor_udp_send: no files given\n");
        return 2;
    }

    std::vector<Datagram> datagrams;
    const auto format = parser.isSet(streamOption) ? DatagramFileFormat::Stream : DatagramFileFormat::Raw;
    // Keeps the order of the command line. A raw file adds one datagram; a capture file can add
    // many or none, and if nothing is collected at all, the sender reports the error.
    for (const QString& path : parser.positionalArguments()) {
        DatagramList list = readDatagramFile(path.toStdString(), format);
        if (!list.ok()) {
            std::fprintf(stderr, "velkor_udp_send: %s\n", list.error.c_str());
            return 1;
        }
        for (auto& d : list.datagrams)
            datagrams.push_back(std::move(d));
    }

    // By default each datagram goes out once. A count may be lower or higher: with 3 datagrams and
    // a count of 7 the order is 1 2 3 1 2 3 1. A count of 0 sends nothing and is no error.
    std::size_t total = datagrams.size();
    if (parser.isSet(countOption)) {
        const qulonglong count = parser.value(countOption).toULongLong(&ok);
        if (!ok) {
            std::fprintf(stderr, "velkor_udp_send: --count must be a whole number\n");
            return 2;
        }
        total = static_cast<std::size_t>(count);
    }

    const PacedSender sender(QHostAddress(parser.value(hostOption)), static_cast<quint16>(port),
                             QHostAddress(parser.value(fromOption)));
    const SendReport report = sender.run(datagrams, rate, total);
    // Covers a run that was refused and one in which every send failed. If at least one datagram
    // went out, the summary is printed instead.
    if (report.sent == 0 && !report.error.empty()) {
        std::fprintf(stderr, "velkor_udp_send: %s\n", report.error.c_str());
        return 1;
    }
    // The time ends with the last send, so the printed rate lies slightly above the requested one
    // in short runs: 61 datagrams at 60 a second take about 1 s and show as about 61/s. The test
    // for 0 seconds avoids a division by zero.
    std::printf("sent %zu datagrams to %s:%u in %.3f s (%.0f/s)", report.sent,
                parser.value(hostOption).toStdString().c_str(), port, report.seconds,
                report.seconds > 0 ? static_cast<double>(report.sent) / report.seconds : 0.0);
    if (report.failed > 0)
        std::printf(", %zu failed (%s)", report.failed, report.error.c_str());
    std::printf("\n");
    // A partial failure also gives exit code 1, so scripts notice lost sends even though the
    // summary was printed.
    return report.failed > 0 ? 1 : 0;
}
