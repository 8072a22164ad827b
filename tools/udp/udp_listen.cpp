// Listens on a UDP port and prints every datagram it receives; can also record them into a capture
// file that velkor_udp_send --stream plays back.
#include "tools/udp/DatagramFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <fstream>

using namespace velkor::tools;

// Checks the options, opens the capture file and the socket, then leaves the work to a handler in
// the event loop, which ends through the datagram limit or the timer. Exit code 2 stands for a bad
// port, 1 for a file or socket that cannot be opened.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Prints the datagrams that reach a UDP port.");
    parser.addHelpOption();
    const QCommandLineOption portOption({"p", "port"}, "Port to listen on.", "port");
    const QCommandLineOption bindOption("bind", "Address to listen on.", "address", "127.0.0.1");
    const QCommandLineOption countOption({"n", "count"}, "Stop after this many datagrams.", "n");
    const QCommandLineOption secondsOption("seconds", "Stop after this many seconds.", "s");
    const QCommandLineOption recordOption("record", "Append every datagram to this capture file.", "file");
    const QCommandLineOption widthOption("width", "Bytes shown of each datagram (0: only the summary line).", "n",
                                         "64");
    parser.addOptions({portOption, bindOption, countOption, secondsOption, recordOption, widthOption});
    parser.process(app);

    bool ok = false;
    // A missing or unreadable value fails the check below. The range is tested while the number is
    // still wide: cut to 16 bits, 65536 would turn into 0.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        std::fprintf(stderr, "velkor_udp_listen: --port 1..65535 is required\n");
        return 2;
    }
    // 0 stands for no limit here and in the receive handler.
    const qulonglong limit = parser.isSet(countOption) ? parser.value(countOption).toULongLong() : 0;
    const std::size_t width = parser.value(widthOption).toULongLong();

    std::ofstream record;
    if (parser.isSet(recordOption)) {
        // Append mode keeps earlier captures, and since each record carries its own length,
        // several sessions in one file still read as one stream.
        record.open(parser.value(recordOption).toStdString(), std::ios::binary | std::ios::app);
        if (!record) {
            std::fprintf(stderr, "velkor_udp_listen: cannot open %s\n", qPrintable(parser.value(recordOption)));
            return 1;
        }
    }

    QUdpSocket socket;
    if (!socket.bind(QHostAddress(parser.value(bindOption)), static_cast<quint16>(port))) {
        std::fprintf(stderr, "velkor_udp_listen: cannot bind %s:%u: %s\n", qPrintable(parser.value(bindOption)), port,
                     qPrintable(socket.errorString()));
        return 1;
    }
    std::printf("listening on %s:%u\n", qPrintable(parser.value(bindOption)), port);
    // Output to a pipe is buffered, so without the flush a script waiting for this line would not
    // see it in time.
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    qulonglong received = 0;
    qulonglong bytes = 0;
    // The handler uses main's locals by reference; they outlive it because it runs only inside
    // app.exec().
    QObject::connect(&socket, &QUdpSocket::readyRead, &app, [&] {
        // Takes everything that is waiting, since Qt does not signal readyRead again while earlier
        // datagrams are unread. The limit is tested before each read, so a burst cannot overshoot
        // it.
        while (socket.hasPendingDatagrams() && (limit == 0 || received < limit)) {
            // The buffer gets the size of the next datagram, as UDP drops what does not fit. A
            // negative size, Qt's sign for none pending, becomes 0.
            Datagram datagram(static_cast<std::size_t>(std::max<qint64>(socket.pendingDatagramSize(), 0)));
            char empty = 0;
            QHostAddress sender;
            quint16 senderPort = 0;
            const qint64 read =
                socket.readDatagram(datagram.empty() ? &empty : reinterpret_cast<char*>(datagram.data()),
                                    static_cast<qint64>(datagram.size()), &sender, &senderPort);
            if (read < 0)
                break;
            // From here on the buffer has exactly the bytes received, which the count, the preview
            // and the record rely on.
            datagram.resize(static_cast<std::size_t>(read));
            ++received;
            bytes += datagram.size();
            std::printf("#%llu +%.3fs %s:%u %zu bytes", received, clock.elapsed() / 1000.0,
                        qPrintable(sender.toString()), senderPort, datagram.size());
            if (width > 0)
                std::printf("  %s", previewDatagram(datagram, width).c_str());
            std::printf("\n");
            if (record.is_open()) {
                std::vector<std::byte> out;
                appendDatagramRecord(out, datagram);
                record.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
                // Flushed after each record, so a listener that gets killed leaves the datagrams
                // printed so far in the file.
                record.flush();
            }
        }
        std::fflush(stdout);
        if (limit != 0 && received >= limit)
            app.quit();
    });
    // Fractions work: 2.5 becomes 2500 ms. Without this option and without a limit the program
    // runs until it is stopped from outside.
    if (parser.isSet(secondsOption))
        QTimer::singleShot(static_cast<int>(parser.value(secondsOption).toDouble() * 1000), &app,
                           &QCoreApplication::quit);

    // Blocks here until the handler or the timer calls quit; the totals are complete only
    // afterwards.
    const int result = app.exec();
    std::printf("received %llu datagrams, %llu bytes in %.3f s\n", received, bytes, clock.elapsed() / 1000.0);
    return result;
}
