/*
 * Runs the whole path from command line to map file. The arguments become an Options value, then
 * datagrams from a capture or a UDP socket are fed to a decode session, whose hub events reach a
 * LapRecorder through a callback. Both sources stop feeding as soon as the recorder holds a lap,
 * and writeMap then names, checks and writes the file. The recorder's result is the shared signal:
 * the feeding loops test it after each datagram, and the exit code depends on it once they end.
 */
#include "tools/recordmap/RecordMapCommand.h"

#include "analysis/mapfiles/MapFileSource.h"
#include "analysis/mapfiles/TrackCaption.h"
#include "analysis/mapfiles/VectorMapFilename.h"
#include "app/AtomicFile.h"
#include "app/GameInterfaces.h"
#include "base/Log.h"
#include "tools/decode/DecodeSession.h"
#include "tools/recordmap/LapRecorder.h"
#include "tools/recordmap/RecordedMapFile.h"
#include "tools/udp/DatagramFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace velkor::tools {
namespace {

constexpr const char* kUsage =
    "usage: velkor-record-map --interface CODE [--port N | --replay FILE] --out DIR [--spacing M] [--width W]\n"
    "                         [--flip-x] [--flip-y] [--force]\n"
    "  Records a track's vector map from one clean lap of the player's car and writes it as\n"
    "  DIR/maps/<folder>/<name>.vmap, named as the track map page looks it up.\n"
    "  --interface CODE  F12016, F12017, F12018 or PCARS2\n"
    "  --port N          listen on this UDP port (default: the game's own port, as the app)\n"
    "  --replay FILE     read a capture of velkor_udp_listen --record instead of listening\n"
    "  --out DIR         the folder that receives maps/...; assets/ of the repository ships them\n"
    "  --spacing M       keep a point each M world units (default 5)\n"
    "  --width W         the outline's width in the file (default 16)\n"
    "  --flip-x, --flip-y  mirror the drawn map (the markers follow the same signs)\n"
    "  --force           replace an existing file\n"
    "  A lap counts from one line crossing to the next, when no update in it was invalid, in the pits,\n"
    "  rewound or jumped more than 50 units and no session change came.\n"
    "  Exit codes: 0 written, 1 no clean lap (or no port, or not written), 2 bad usage or unreadable capture.\n";

// INTERFACE_NONE and an empty outDir mean "not given", which parseArguments refuses at its end. An
// empty port means the game's own port, and an empty replay means listening.
struct Options
{
    int interfaceCode = INTERFACE_NONE;
    std::optional<int> port;
    std::optional<std::string> replay;
    std::string outDir;
    double spacing = 5;
    MapFileOptions file;
    bool force = false;
};

/// The interfaces whose tracks have a map folder.
std::optional<int> mapInterface(std::string_view code)
{
    // The text must match a code exactly, so "f12017" is refused where "F12017" is accepted.
    for (int i : {INTERFACE_F12016, INTERFACE_F12017, INTERFACE_F12018, INTERFACE_PCARS2}) {
        if (interfaceCodeText(i) == code)
            return i;
    }
    return std::nullopt;
}

/// A finite number above 0, the whole text read.
std::optional<double> positiveNumber(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "5m" parses as 5 but stops before the end of the text, so it is refused. from_chars also
    // accepts "inf" and "nan", hence the finite check.
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || !(value > 0))
        return std::nullopt;
    return value;
}

std::optional<int> portNumber(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "70000" parses and fails the range, while a number too large for int fails through ec. Port
    // 0 is refused as well, because to a socket it means "pick any free port".
    if (ec != std::errc() || ptr != end || value < 1 || value > 65535)
        return std::nullopt;
    return value;
}

std::optional<Options> parseArguments(std::span<const std::string> args, std::ostream& err)
{
    Options options;
    // Returns the empty optional itself, so that each refusal below is a single return statement.
    const auto fail = [&err](const std::string& message) -> std::optional<Options> {
        err << "velkor-record-map: " << message << "\n" << kUsage;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--interface" || arg == "--port" || arg == "--replay" || arg == "--out" ||
                                arg == "--spacing" || arg == "--width";
        // Checked once here, so each args[++i] below stays inside the span.
        if (takesValue && i + 1 == args.size())
            return fail(arg + " needs a value");
        if (arg == "--interface") {
            const std::string& code = args[++i];
            const std::optional<int> found = mapInterface(code);
            if (!found)
                return fail("no track maps for interface '" + code + "'");
            options.interfaceCode = *found;
        } else if (arg == "--port") {
            options.port = portNumber(args[++i]);
            // The index has already moved on, so args[i] is the refused value and not the option's
            // name.
            if (!options.port)
                return fail("--port takes 1 to 65535, not '" + args[i] + "'");
        } else if (arg == "--replay") {
            options.replay = args[++i];
        } else if (arg == "--out") {
            options.outDir = args[++i];
        } else if (arg == "--spacing" || arg == "--width") {
            // The increment moves the index but not the reference: arg still names the option,
            // which the message and the choice of target below rely on.
            const std::optional<double> value = positiveNumber(args[++i]);
            if (!value)
                return fail(arg + " takes a number above 0, not '" + args[i] + "'");
            (arg == "--spacing" ? options.spacing : options.file.trackWidth) = *value;
        } else if (arg == "--flip-x") {
            options.file.flipX = true;
        } else if (arg == "--flip-y") {
            options.file.flipY = true;
        } else if (arg == "--force") {
            options.force = true;
        } else {
            return fail("unknown argument '" + arg + "'");
        }
    }
    // These checks wait until the loop has ended, so the order of the arguments does not matter. A
    // repeated option simply overwrites its earlier value.
    if (options.interfaceCode == INTERFACE_NONE)
        return fail("--interface is required");
    if (options.outDir.empty())
        return fail("--out is required");
    if (options.port && options.replay)
        return fail("--port and --replay exclude each other");
    return options;
}

/// Sends log lines to `err` while it lives.
class LogToStream
{
public:
    explicit LogToStream(std::ostream& err)
    {
        // The sink keeps a reference to the stream, so the stream must outlive this object; the
        // destructor clears the sink before that reference can dangle.
        setLogSink([&err](std::string_view line) { err << line << '\n'; });
    }
    ~LogToStream() { setLogSink({}); }
    // A copy's destructor would clear the sink while the first object still counts on it.
    LogToStream(const LogToStream&) = delete;
    LogToStream& operator=(const LogToStream&) = delete;
};

// A signal handler may do very little, so it just sets this flag, in the type the language allows
// for that. The timer in listen reads it.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void requestStop(int)
{
    stopRequested = 1;
}

/// Feeds what reaches the port until the recorder holds a lap or the user stops it (Ctrl+C); false when the
/// port cannot be bound.
bool listen(DecodeSession& session, const LapRecorder& recorder, int port, std::ostream& out, std::ostream& err)
{
    QUdpSocket socket;
    // Like the app's receiver: every local address, shared with a companion tool that asks for reuse.
    if (!socket.bind(QHostAddress::AnyIPv4, static_cast<quint16>(port),
                     QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        err << "velkor-record-map: cannot listen on port " << port << ": " << socket.errorString().toStdString()
            << "\n";
        return false;
    }
    // Flushed at once, so a program reading the output through a pipe learns that the port is
    // open.
    out << "listening on port " << port << std::endl;

    // Cleared before the handlers go in: a request left from an earlier call must not end this
    // one, and a signal arriving after the handlers are set must not be wiped.
    stopRequested = 0;
    const auto previousInt = std::signal(SIGINT, requestStop);
    const auto previousTerm = std::signal(SIGTERM, requestStop);
    QEventLoop loop;
    QObject::connect(&socket, &QUdpSocket::readyRead, &loop, [&] {
        // Qt does not emit readyRead again while a datagram is left unread, so the queue is
        // drained in one go. An accepted lap ends the draining early, since the loop quits right
        // after it.
        while (socket.hasPendingDatagrams() && !recorder.result()) {
            // pendingDatagramSize gives -1 when nothing is waiting; without the clamp the cast
            // would turn that into an enormous size.
            Datagram datagram(static_cast<std::size_t>(std::max<qint64>(socket.pendingDatagramSize(), 0)));
            char empty = 0;
            // A datagram without payload must still be read to leave the queue. An empty vector
            // may have a null data pointer, so the read gets a dummy address with a length of 0.
            const qint64 read =
                socket.readDatagram(datagram.empty() ? &empty : reinterpret_cast<char*>(datagram.data()),
                                    static_cast<qint64>(datagram.size()));
            if (read < 0)
                break;
            // Cuts the buffer to the bytes really received, so the decoder sees no padding.
            datagram.resize(static_cast<std::size_t>(read));
            session.feed(std::span<const std::byte>(datagram));
        }
        if (recorder.result())
            loop.quit();
    });
    // Setting the flag does not wake the event loop, so this timer looks every 100 ms; Ctrl+C
    // takes effect within about a tenth of a second even when no datagrams arrive.
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &loop, [&] {
        if (stopRequested != 0)
            loop.quit();
    });
    stopCheck.start(100);
    loop.exec();
    // The former handlers come back, so Ctrl+C regains its earlier effect while the file is
    // written.
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    // True says that the port was open, not that a lap was found; the caller asks the recorder for
    // that.
    return true;
}

/// Writes the lap's file by the page's name rule; the exit code.
int writeMap(const RecordedLap& lap, const Options& options, std::ostream& out, std::ostream& err)
{
    const std::optional<mapfiles::VectorMapPath> name =
        mapfiles::getVectorMapFilename(options.interfaceCode, lap.track);
    // Track names come from the network: one that would climb out of the map folder is never a path.
    if (!name || !mapfiles::isPlainRelativePath(name->relative())) {
        err << "velkor-record-map: the track name '" << lap.track.name << "' gives no file name inside the map "
            << "folder; nothing written\n";
        return 1;
    }
    const std::filesystem::path path = std::filesystem::path(options.outDir) / name->relative();
    std::error_code error;
    // The error_code overload does not throw. If the check itself fails it yields false, and the
    // write below then reports any real trouble with the path.
    if (std::filesystem::exists(path, error) && !options.force) {
        err << "velkor-record-map: " << path.string() << " exists; --force replaces it\n";
        return 1;
    }
    const nlohmann::json file = vectorMapJson(lap, options.interfaceCode, options.file);
    const std::string text = file.dump() + "\n";
    AtomicFile target(QString::fromStdString(path.string()));
    if (target.write(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))) !=
        AtomicFile::WriteResult::Written) {
        err << "velkor-record-map: could not write " << path.string() << "\n";
        return 1;
    }
    const std::string caption = mapfiles::trackCaption(lap.track, false);
    // The two counts differ because the file's outline repeats points: a lap of 1000 points gives
    // 1031 in an F1 file and 1001 in a Project CARS 2 file.
    out << "recorded lap " << lap.lap << " of " << (caption.empty() ? lap.track.name : caption) << ": "
        << lap.points.size() << " points (" << file["map"]["x"].size() << " in the file)\n"
        << "wrote " << path.string() << "\n";
    return 0;
}

} // namespace

int runRecordMapCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err)
{
    // Looked for before parsing, so --help works beside missing or wrong arguments and exits with
    // 0.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        out << kUsage;
        return 0;
    }
    const std::optional<Options> options = parseArguments(args, err);
    if (!options)
        return 2;

    // The capture is read in full before the decoder is set up, so an unreadable file ends with
    // code 2 and no lap attempted.
    DatagramList capture;
    if (options->replay) {
        capture = readDatagramFile(*options->replay, DatagramFileFormat::Stream);
        if (!capture.ok()) {
            err << "velkor-record-map: " << capture.error << "\n";
            return 2;
        }
    }

    // Declared before the session, so it is destroyed after it and log lines from the session's
    // whole life reach err.
    const LogToStream logs(err);
    DecodeSession session(options->interfaceCode);
    LapRecorder recorder(options->spacing, [&out](const std::string& line) { out << line << std::endl; });
    // The callback holds the recorder by reference, so the recorder must live as long as events
    // can arrive.
    const DataCallbackHandle callback =
        makeDataCallback([&recorder](const HubEvent& event) { recorder.onEvent(event); });
    session.addCallback(callback, "velkor-record-map");

    if (options->replay) {
        for (const Datagram& datagram : capture.datagrams) {
            session.feed(std::span<const std::byte>(datagram));
            // The rest of the capture is left unread, as later events could not change the
            // accepted lap.
            if (recorder.result())
                break;
        }
    } else {
        const GameInterface* game = findGameInterface(options->interfaceCode);
        const int port = options->port ? *options->port : (game != nullptr ? game->port : 0);
        if (!listen(session, recorder, port, out, err))
            return 1;
    }
    session.removeCallback(callback, "velkor-record-map");

    // Reached both when a capture runs out and when the user stops listening; either way an
    // unfinished lap is discarded.
    if (!recorder.result()) {
        err << "velkor-record-map: the input ended before a clean lap; nothing written\n";
        return 1;
    }
    return writeMap(*recorder.result(), *options, out, err);
}

} // namespace velkor::tools
