/*
 * Replays recorded game telemetry through a decoder and prints the resulting model as JSON.
 * runDecodeCommand parses the arguments, opens every file and splits the contents into byte
 * datagrams or JSON messages, depending on the interface. It then feeds them in command-line order
 * to a single DecodeSession, so state carries over from one file to the next. Problems and log
 * lines go to err, which leaves out for the model and the help text. The result is 2 for bad
 * arguments or input and 0 otherwise.
 */
#include "tools/decode/DecodeCommand.h"

#include "base/Log.h"
#include "decoders/CompanionGames.h"
#include "model/TelemetryJson.h"
#include "tools/decode/DecodeSession.h"
#include "tools/decode/FileBytes.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace velkor::tools {
namespace {

constexpr const char* kUsage =
    "usage: velkor-decode --interface CODE [--each] [--stream] [--resources DIR] FILE...\n"
    "  Feeds recorded datagrams to the decoder of an interface and prints the telemetry model as JSON.\n"
    "  --interface CODE  F12016, F12017, F12018, FM7, PCARS or PCARS2; R3E, AC, RF2, AMS, IR or\n"
    "                    PCARS2SM (Project CARS 2 read from shared memory) for the companion's JSON\n"
    "                    messages, one message a line in each FILE\n"
    "  --each            print the model after every datagram, one JSON document per line\n"
    "                    (default: once, after the last datagram)\n"
    "  --stream          each FILE holds many datagrams, each preceded by its length as a\n"
    "                    32-bit little-endian number (default: each FILE is one datagram)\n"
    "  --resources DIR   folder of the games' lookup files, such as r3e-data.json\n"
    "  Datagrams are taken to arrive 16 ms apart.\n";

struct Options
{
    int interfaceCode = INTERFACE_NONE;
    bool each = false;
    bool stream = false;
    std::string resources;
    std::vector<std::string> files;
};

/// Project CARS 2 shares its text code between its UDP datagrams and its shared-memory messages;
/// "PCARS2" stays the datagrams, this code names the messages.
constexpr std::string_view kPCars2SharedMemoryCode = "PCARS2SM";

/// The binary interfaces and the companion games by their text codes.
std::optional<int> knownInterface(std::string_view code)
{
    if (code == kPCars2SharedMemoryCode) {
        return INTERFACE_PCARS2_SHAREDMEM;
    }
    // The datagram interfaces are searched before the companion games, so a text code that both
    // use resolves to the datagram interface.
    for (int i :
         {INTERFACE_F12016, INTERFACE_F12017, INTERFACE_F12018, INTERFACE_FM7, INTERFACE_PCARS, INTERFACE_PCARS2}) {
        if (interfaceCodeText(i) == code) {
            return i;
        }
    }
    for (const auto& game : decoders::companionGames()) {
        if (interfaceCodeText(game.interfaceCode) == code) {
            return game.interfaceCode;
        }
    }
    return std::nullopt;
}

/// Parses the arguments; on a usage error writes it to err and returns nothing.
std::optional<Options> parseArguments(std::span<const std::string> args, std::ostream& err)
{
    Options options;
    bool haveInterface = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--interface") {
            // Checked before the index moves on, so ++i below cannot run past the arguments. The
            // next argument is taken as the code whatever it looks like, even if it starts with a
            // dash.
            if (i + 1 == args.size()) {
                err << "velkor-decode: --interface needs a code\n" << kUsage;
                return std::nullopt;
            }
            const std::string& code = args[++i];
            const std::optional<int> found = knownInterface(code);
            if (!found) {
                err << "velkor-decode: unknown interface code '" << code << "'\n" << kUsage;
                return std::nullopt;
            }
            if (!DecodeSession::hasDecoder(*found)) {
                err << "velkor-decode: no decoder for interface " << code << " in this build\n";
                return std::nullopt;
            }
            // A repeated --interface replaces the earlier one, while files add up.
            options.interfaceCode = *found;
            haveInterface = true;
        } else if (arg == "--each") {
            options.each = true;
        } else if (arg == "--stream") {
            options.stream = true;
        } else if (arg == "--resources") {
            if (i + 1 == args.size()) {
                err << "velkor-decode: --resources needs a folder\n" << kUsage;
                return std::nullopt;
            }
            options.resources = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            err << "velkor-decode: unknown option '" << arg << "'\n" << kUsage;
            return std::nullopt;
        } else {
            // A lone "-" ends up here as well, because the option test asks for more than one
            // character; it is treated as an ordinary file name.
            options.files.push_back(arg);
        }
    }
    if (!haveInterface || options.files.empty()) {
        err << "velkor-decode: " << (haveInterface ? "no FILE given" : "--interface is required") << "\n" << kUsage;
        return std::nullopt;
    }
    // Tested after the loop because --stream and --interface may come in either order.
    if (options.stream && DecodeSession::isCompanion(options.interfaceCode)) {
        err << "velkor-decode: --stream is for binary datagrams; companion files hold one message a line\n";
        return std::nullopt;
    }
    return options;
}

/// Splits a stream file into its datagrams; writes the problem to err and returns false when a
/// record is cut short.
bool splitStream(const std::string& path, std::span<const std::byte> file,
                 std::vector<std::span<const std::byte>>& datagrams, std::ostream& err)
{
    std::size_t at = 0;
    for (std::size_t record = 1; at < file.size(); ++record) {
        // at is below the size here, so the subtraction cannot wrap around.
        if (file.size() - at < 4) {
            err << "velkor-decode: " << path << ": length of datagram " << record << " is cut short\n";
            return false;
        }
        std::uint32_t length = 0;
        // Starts at the last byte, the most significant one: 2C 01 00 00 becomes 0x012C, a length
        // of 300. Building the number this way works for any host byte order and any alignment.
        for (int b = 3; b >= 0; --b) {
            length = (length << 8) | std::to_integer<std::uint32_t>(file[at + std::size_t(b)]);
        }
        at += 4;
        // Compares with what is left instead of computing at + length, so a huge length cannot
        // overflow the sum.
        if (length > file.size() - at) {
            err << "velkor-decode: " << path << ": datagram " << record << " needs " << length << " bytes, "
                << file.size() - at << " left\n";
            return false;
        }
        // A length of 0 is valid and adds an empty datagram. The span points into the file's bytes
        // and copies nothing.
        datagrams.push_back(file.subspan(at, length));
        at += length;
    }
    return true;
}

/// The messages of a JSON-lines file (blank lines skipped); writes the first bad line to err and
/// returns false.
bool splitLines(const std::string& path, std::span<const std::byte> file, std::vector<nlohmann::json>& messages,
                std::ostream& err)
{
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    std::size_t lineNo = 0;
    for (std::size_t at = 0; at < text.size();) {
        // The last line may lack a newline; find then returns npos and min turns that into the end
        // of the text. at goes one past the end in that case, which still ends the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        // Counting "\r" as blank also skips the empty lines of a file with CRLF endings. They have
        // already been counted, so the line numbers in messages match the file.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        nlohmann::json message = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (message.is_discarded()) {
            err << "velkor-decode: " << path << ":" << lineNo << ": not a JSON message\n";
            return false;
        }
        messages.push_back(std::move(message));
    }
    return true;
}

/// Reads the lookup files of the games from `folder`; nothing without a folder.
decoders::ResourceReader resourceReader(const std::string& folder)
{
    if (folder.empty()) {
        return {};
    }
    // The folder is captured by value, so the reader does not depend on the caller's string. A
    // file that cannot be opened yields nullopt and no message from here.
    return [folder](std::string_view name) -> std::optional<std::string> {
        const std::optional<FileBytes> file = FileBytes::open(folder + "/" + std::string(name));
        if (!file) {
            return std::nullopt;
        }
        // Copies the bytes, since the FileBytes object is gone once the lambda returns.
        return std::string(reinterpret_cast<const char*>(file->bytes().data()), file->bytes().size());
    };
}

/// Sends log lines to `err` while it lives, so the model alone reaches the output.
class LogToStream
{
public:
    explicit LogToStream(std::ostream& err)
    {
        // The sink holds a reference to err, so err must outlive this object. The destructor
        // installs an empty sink rather than the previous one, so these objects should not be
        // nested; copying is deleted because a destroyed copy would cut off the logging early.
        setLogSink([&err](std::string_view line) { err << line << '\n'; });
    }
    ~LogToStream() { setLogSink({}); }
    LogToStream(const LogToStream&) = delete;
    LogToStream& operator=(const LogToStream&) = delete;
};

/// The model as JSON. Raw text fields hold whatever bytes the game sent; invalid UTF-8 is replaced
/// rather than aborting the dump.
std::string dumpModel(const Telemetry& telemetry, int indent)
{
    return toJson(telemetry).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

int runDecodeCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err)
{
    // Looks for help before any parsing, so it wins over mistakes elsewhere in the arguments.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        }
    }
    const std::optional<Options> options = parseArguments(args, err);
    if (!options) {
        return 2;
    }
    // Read and split every file first, so bad input stops the command before anything is printed.
    // The datagrams are views into the files, which stay open (mapped or read) until the end.
    std::vector<FileBytes> files;
    std::vector<std::span<const std::byte>> datagrams;
    std::vector<nlohmann::json> messages;
    const bool companion = DecodeSession::isCompanion(options->interfaceCode);
    for (const std::string& path : options->files) {
        std::optional<FileBytes> file = FileBytes::open(path);
        if (!file) {
            err << "velkor-decode: cannot read '" << path << "'\n";
            return 2;
        }
        files.push_back(std::move(*file));
    }
    // Runs as a second loop because the spans must not be taken until files has stopped growing: a
    // reallocation moves the FileBytes objects. files and options->files share their indices, as a
    // failed open has already returned.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::span<const std::byte> bytes = files[i].bytes();
        if (companion) {
            if (!splitLines(options->files[i], bytes, messages, err)) {
                return 2;
            }
        } else if (!options->stream) {
            // Without --stream the whole file is one datagram, even when it is empty.
            datagrams.push_back(bytes);
        } else if (!splitStream(options->files[i], bytes, datagrams, err)) {
            return 2;
        }
    }

    // Declared before the session and so destroyed after it, which keeps the log redirected for
    // the session's whole life.
    LogToStream logs(err);
    DecodeSession session(options->interfaceCode, resourceReader(options->resources));
    const auto printEach = [&] {
        if (options->each) {
            // An indent of -1 puts the whole document on one line, giving one line per datagram or
            // message.
            out << dumpModel(session.telemetry(), -1) << '\n';
        }
    };
    for (const auto& datagram : datagrams) {
        session.feed(datagram);
        printEach();
    }
    // Only one of the two lists is filled in a run, so the order of these loops does not mix up
    // the input.
    for (const auto& message : messages) {
        session.feed(message);
        printEach();
    }
    // Runs even if nothing was fed, for example with an empty stream file, and then prints the
    // session's initial model; with --each such a run prints nothing.
    if (!options->each) {
        out << dumpModel(session.telemetry(), 2) << '\n';
    }
    return 0;
}

} // namespace velkor::tools
