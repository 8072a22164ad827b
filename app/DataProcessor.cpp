/*
 * Takes each network event from the receiver and, by the selected interface, either decodes it as
 * a binary packet or routes it as a JSON message to a companion decoder. The binary path then
 * announces init and update events and turns controller buttons into signals. currentInterface_ is
 * a cached copy of the frame's selection; it picks the route, the decoder and the port, so
 * refreshInterface updates it before restarting the listener. Resetting the socket, flushing and
 * system events do nothing until setUp has run. refreshConfig rebuilds units, receiver options and
 * button assignments from the stored settings.
 */
#include "app/DataProcessor.h"

#include "app/AtomicFile.h"
#include "app/ConfigManager.h"
#include "app/FrameInput.h"
#include "app/GameInterfaces.h"
#include "base/LimitedLog.h"
#include "base/Log.h"
#include "base/Units.h"
#include "model/Constants.h"
#include "model/SettingsKeys.h"
#include "model/TelemetryJson.h"

#include <QDir>

#include <array>
#include <optional>

namespace velkor {

using nlohmann::json;

namespace {

constexpr int kFirstPollMs = 20;
constexpr int kMinPortOverride = 2000;
constexpr int kMaxPortOverride = 65000;

using Dispatcher = DecodeAnswer (PacketDecoder::*)(std::span<const std::byte>, Telemetry&);

// An interface that isBinaryInterface accepts needs a case here too: for a null answer
// processRawStruct logs a line and drops the packet.
Dispatcher dispatcherFor(int interfaceCode)
{
    switch (interfaceCode) {
    case INTERFACE_F12016:
        return &PacketDecoder::processStructF12016;
    case INTERFACE_F12017:
        return &PacketDecoder::processStructF12017;
    case INTERFACE_F12018:
        return &PacketDecoder::processStructF12018;
    case INTERFACE_FM7:
        return &PacketDecoder::processStructFM7;
    case INTERFACE_PCARS:
        return &PacketDecoder::processStructPCARS;
    case INTERFACE_PCARS2:
        return &PacketDecoder::processStructPCARS2;
    default:
        return nullptr;
    }
}

/// One button or key assignment: the pair of settings and the signal function it sends.
struct AssignmentKeys
{
    // These are references, so the key objects must live as long as the static table that holds
    // them.
    const keys::Value& type;
    const keys::Value& value;
    int func;
};

const std::array<AssignmentKeys, 10>& assignmentKeys()
{
    static const std::array<AssignmentKeys, 10> table = {{
        {keys::NextPagePadType, keys::NextPagePadValue, SIGNAL_NEXT_PAGE},
        {keys::PrevPagePadType, keys::PrevPagePadValue, SIGNAL_PREV_PAGE},
        {keys::NextLayoutPadType, keys::NextLayoutPadValue, SIGNAL_NEXT_LAYOUT},
        {keys::PrevLayoutPadType, keys::PrevLayoutPadValue, SIGNAL_PREV_LAYOUT},
        {keys::VehiclePagePadType, keys::VehiclePagePadValue, SIGNAL_VEHICLE_PAGE},
        {keys::RacePagePadType, keys::RacePagePadValue, SIGNAL_RACE_PAGE},
        {keys::LiteHudPagePadType, keys::LiteHudPagePadValue, SIGNAL_LITEHUD_PAGE},
        {keys::TimingPagePadType, keys::TimingPagePadValue, SIGNAL_TIMING_PAGE},
        {keys::GraphPagePadType, keys::GraphPagePadValue, SIGNAL_GRAPH_PAGE},
        {keys::MapPagePadType, keys::MapPagePadValue, SIGNAL_MAP_PAGE},
    }};
    return table;
}

/// A JSON number that is a whole int; nothing for fractions, texts and everything else.
std::optional<int> wholeNumber(const json& value)
{
    if (!value.is_number()) {
        return std::nullopt;
    }
    const double v = value.get<double>();
    // Comparing the floor with the value rejects fractions: 3.0 gives 3, while 3.5 floors to 3,
    // differs and gives nothing.
    const std::optional<int> whole = checkedFloor(v);
    return whole && *whole == v ? whole : std::nullopt;
}

/// An envelope element as text, for matching the message type and for the log.
std::string envelopeText(const json& net, std::size_t index)
{
    if (index >= net.size()) {
        return "nil";
    }
    const json& e = net[index];
    // A string comes back without quotes, so it can be compared with a message type; other
    // elements become their JSON text, the number 7 giving "7". The replace handler keeps invalid
    // UTF-8 from the sender from throwing.
    return e.is_string() ? e.get<std::string>() : e.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool isUnassigned(const json& value)
{
    // JSON comparison is by type, so 0 and 0.0 count as unassigned, but the boolean false and the
    // text "0" do not.
    return value.is_null() || value == 0 || value == "";
}

} // namespace

// Only the track lookups are moved in and owned; the other parts are kept as references and must
// outlive this object.
DataProcessor::DataProcessor(AppContext& app, HubParts parts)
    : app_(app), core_(parts.core), receiver_(parts.receiver), packets_(parts.packets), companion_(parts.companion),
      tracks_(std::move(parts.tracks)), limitedLog_([this] { return app_.time.nowMs(); })
{}

DataProcessor::~DataProcessor()
{
    // The handler set in setUp captures this object; clearing it keeps a later datagram from
    // calling into a destroyed hub.
    receiver_.setHandler({});
}

bool DataProcessor::setUp()
{
    return core_.setUp({
        [this] { refreshConfig(); },
        [this] { packets_.init(); },
        [this] { receiver_.setHandler([this](const NetworkEvent& event) { onTCPClientReceive(event); }); },
    });
}

void DataProcessor::onTCPClientReceive(const NetworkEvent& event)
{
    const json* message = event.json();
    // An event with neither bytes nor a non-null JSON value is dropped before the idle handling,
    // so it does not wake anything.
    if (event.bytes() == nullptr && (message == nullptr || message->is_null())) {
        limitedLog_.log("no data", "NETWORK - onTCPClientReceive[Menu] - data field missing!");
        return;
    }
    if (core_.idle().idleEnabled()) {
        core_.idle().wake();
        logLine("System Idle Timer Disabled, TX activity detected");
    }
    if (isBinaryInterface(currentInterface_)) {
        processRawStruct(event);
        // Re-armed after every event on a binary interface, even one that processRawStruct
        // dropped.
        core_.idle().rearm(IDLE_CHECKS_BINARY);
        return;
    }
    if (message == nullptr) {
        limitedLog_.log("binary for companion", [this] {
            return "[DP] Dropped a binary datagram: interface " + std::to_string(currentInterface_) +
                   " takes companion messages";
        });
        return;
    }
    routeCompanion(*message);
}

void DataProcessor::routeCompanion(const json& message)
{
    const auto envelope = message.is_object() ? message.find("net") : message.end();
    if (!message.is_object() || envelope == message.end() || !envelope->is_array()) {
        limitedLog_.log("no envelope", "[DP] Dropped a companion message without its \"net\" envelope");
        return;
    }
    const json& net = *envelope;
    const std::string type = envelopeText(net, 0);
    // For init and update messages element 1 is the sender's protocol version. A missing or
    // non-numeric one counts as 0, which checkProtocolVersion compares like any other version.
    netVer_ = net.size() > 1 && net[1].is_number() ? net[1].get<double>() : 0;

    if (type == "nosharedmemory") {
        core_.triggerCallback(EVENT_WAITING_PCARS_START);
        return;
    }
    if (type == "btnFunc") {
        // Here elements 1 and 2 are the device group and the function: ["btnFunc", 2, 5] sends
        // function 5 to group 2. If either is missing or not a whole number, the message is
        // ignored without a log line.
        const std::optional<int> grp = net.size() > 1 ? wholeNumber(net[1]) : std::nullopt;
        const std::optional<int> func = net.size() > 2 ? wholeNumber(net[2]) : std::nullopt;
        if (grp && func) {
            telemetry().processSignalFunc(*grp, *func);
        }
        return;
    }

    // The two message types above return before this point, so they do not re-arm the idle check.
    core_.idle().rearm(IDLE_CHECKS_COMPANION);
    const GameInterface* game = findGameInterface(currentInterface_);
    if (game == nullptr || !game->companion) {
        limitedLog_.log("unknown interface",
                        [this] { return "Unknown interface type " + std::to_string(currentInterface_); });
        return;
    }
    const CompanionRoute& route = *game->companion;
    const double version = netVer_;
    // The type texts come from the interface's own route, so the same text can be an update for
    // one game and unhandled for another.
    if (type == route.initType) {
        companion_.process(route.init, message, version);
    } else if (type == route.updateType) {
        companion_.process(route.update, message, version);
        if (route.updateRearmsLong) {
            // Arms the check a second time, now with the count that binary packets use.
            core_.idle().rearm(IDLE_CHECKS_BINARY);
        }
    } else {
        if (route.logsUnhandled) {
            // The type is the sender's text: only its first characters reach the log.
            limitedLog_.log("unhandled type", [&type] { return "Unhandled netType type " + logText(type); });
        }
        return;
    }
    // Reached only after a handled init or update message; an unhandled type returns above and
    // raises no version warning.
    checkProtocolVersion(version);
}

void DataProcessor::checkProtocolVersion(double version)
{
    // The comparison is exact, and one warning silences the rest until refreshInterface clears the
    // flag.
    if (version == expectedNetVer_ || netVerWarned_) {
        return;
    }
    // Set before the alert is shown, so messages arriving while it is open cannot raise another.
    netVerWarned_ = true;
    const char* message =
        version < expectedNetVer_
            ? "You are using an outdated version of the VL Transmitter, telemetry may be incompatible!"
            : "You are using an outdated version of the Velkor mobile app, telemetry may be incompatible!";
    app_.alerts.showAlert("Warning", message, {"OK"});
}

void DataProcessor::processRawStruct(const NetworkEvent& event)
{
    const std::vector<std::byte>* bytes = event.bytes();
    // A JSON message that arrives while a binary interface is selected ends here.
    if (bytes == nullptr) {
        limitedLog_.log("raw without data", "processRawStruct, event.data is nil!");
        return;
    }
    const Dispatcher dispatcher = dispatcherFor(currentInterface_);
    if (dispatcher == nullptr) {
        limitedLog_.log("raw unhandled interface", [this] {
            return "processRawStruct - unhandled interface mode " + std::to_string(currentInterface_);
        });
        return;
    }
    Telemetry& model = telemetry();
    // The span only views the event's buffer, so it is valid no longer than the event itself. The
    // decoder fills the model directly, and its answer says which events should follow.
    const DecodeAnswer answer = (packets_.*dispatcher)(std::span<const std::byte>(*bytes), model);
    if (answer.isInit) {
        core_.triggerModelEvent(EVENT_DATA_INIT);
    }

    // Read again: the Project CARS 2 decoder switches to shared memory from inside its call.
    const int now = currentInterface_;
    if (now == INTERFACE_PCARS || now == INTERFACE_PCARS2 || now == INTERFACE_F12018) {
        HubState& state = core_.state();
        // Remembering the length runs the lookup once per new length instead of once per packet.
        // The length is stored even when no lookup is set, and for the interface that has none.
        if (model.trackLen != state.lastTrackLen) {
            state.lastTrackLen = model.trackLen;
            const auto& lookup = now == INTERFACE_PCARS ? tracks_.pcars : tracks_.pcars2;
            if (now != INTERFACE_F12018 && lookup) {
                lookup(model);
            }
        }
        // Either side can hold the buttons back: the hub's own flag or the decoder's answer for
        // this packet.
        if (!disableButtons_ && answer.buttonsDisabled != true) {
            buttons_.check(model, [this](int func) { sendButtonSignal(func); });
        }
    }

    // Any answer but false sends the update event, so one packet can send both events, init first.
    // Button signals have already gone out by then.
    if (answer.isUpdate != false) {
        core_.triggerModelEvent(EVENT_DATA_UPDATE);
    }
}

void DataProcessor::sendButtonSignal(int func)
{
    limitedLog_.log("button signal",
                    [this] { return " - #signalFuncCallbacks = " + std::to_string(core_.signalCallbacks().size()); });
    core_.triggerSignalCallbacks(func);
}

void DataProcessor::refreshConfig()
{
    ConfigManager& config = app_.config;
    HubState& state = core_.state();

    // The setting is stored the other way round: with UseMph on, useKph is false.
    state.useKph = !config.isOn(keys::UseMph);
    logLine(state.useKph ? "Data processor using KPH" : "Data processor using MPH");
    state.useDegF = config.isOn(keys::UseDegF);
    logLine(state.useDegF ? "Data processor using DegF" : "Data processor using DegC");
    packets_.setOptions(
        {state.useKph, state.useDegF, config.isOn(keys::UseAsciiStrings), config.isOn(keys::DisableButtonsInMenu)});

    receiver_.setUDPCompatibilityMode(config.isOn(keys::UDPCompatibilityMode), config.isOn(keys::LegacyNetworkMode));

    const json group = config.getValue(keys::DeviceGroup);
    const std::optional<int> whole = group.is_number() ? checkedFloor(group.get<double>()) : std::nullopt;
    // A group of 2.7 becomes 2; zero, negative numbers and values that are not numbers become 0.
    state.deviceGroup = whole && *whole > 0 ? *whole : 0;
    logLine("Data processor using device group " + std::to_string(state.deviceGroup));

    // Without an attached frame the key assignments are dropped. attachFrame does not replay them,
    // so a frame attached later gets its keys at the next call of this method.
    if (frame_ != nullptr) {
        frame_->resetKeyMap();
    }
    // Both maps are emptied before they are filled, so an assignment removed from the settings
    // disappears here.
    buttons_.clear();
    for (const AssignmentKeys& keys : assignmentKeys()) {
        const json type = config.getValue(keys.type);
        if (isUnassigned(type)) {
            continue;
        }
        if (type == "Keyboard") {
            // Read by name with an empty text as fallback, so a key that is not stored counts as
            // unassigned whatever fallback the settings key carries.
            const json key = config.getValue(keys.value.name, "");
            if (isUnassigned(key)) {
                continue;
            }
            if (!key.is_string()) {
                logLine("[DP] Skipped key mapping for func " + std::to_string(keys.func) + ": key " + key.dump());
            } else if (frame_ != nullptr) {
                frame_->addKeyToKeyMap(key.get<std::string>(), keys.func);
            }
            // Keyboard assignments end here in every case, so none reaches the controller button
            // map.
            continue;
        }
        const json value = config.getValue(keys.value);
        if (isUnassigned(value)) {
            continue;
        }
        // A type that is not text is passed as its JSON text, 3 as "3"; the value goes on as
        // stored.
        buttons_.add(type.is_string() ? type.get<std::string>() : type.dump(), value, keys.func);
    }
    buttons_.logMasks();
}

void DataProcessor::updateInterface(bool resetTelemetry)
{
    const int selected = frame_ != nullptr ? frame_->GetInterface() : INTERFACE_NONE;
    if (selected != currentInterface_) {
        // Set before the model reset and the event below, so callbacks that ask for the current
        // interface see the new one.
        currentInterface_ = selected;
        if (resetTelemetry) {
            core_.initTelemetry();
        }
        const std::string head = "[DP] UpdateInterface - CHANGING GAME INTERFACE TO ";
        if (const GameInterface* game = findGameInterface(selected)) {
            expectedNetVer_ = game->expectedNetVer;
            const std::string version = game->companion ? " [V" + std::to_string(expectedNetVer_) + "]" : "";
            logLine(head + std::string(game->logName) + "!" + version);
        } else {
            logLine(head + "!!! UNKNOWN INTERFACE " + std::to_string(selected) + " !!!");
        }
    } else {
        logLine("[DP] UpdateInterface - No interface change detected, current interface is " +
                std::to_string(currentInterface_) + ".");
    }
    // Fired even when the interface is the same, so receiving it does not prove a change.
    core_.triggerCallback(EVENT_INTERFACE_CHANGE, currentInterface_);
}

void DataProcessor::refreshInterface()
{
    // Must come first: the listener takes its port and raw mode from the interface adopted here.
    // The restart follows even when the interface did not change.
    updateInterface(true);
    netVerWarned_ = false;
    stopUDPListener();
    startUDPListener();
}

void DataProcessor::resetSocket()
{
    if (!initialised() || currentInterface_ == INTERFACE_NONE) {
        return;
    }
    logLine("Resetting UDP socket");
    // This is the full refresh, so the interface event fires again and the version warning may
    // appear once more.
    refreshInterface();
}

int DataProcessor::listeningPort() const
{
    const GameInterface* game = findGameInterface(currentInterface_);
    const json override = app_.config.getValue(keys::portOverride(currentInterface_));
    const std::optional<int> port = wholeNumber(override);
    // Both limits are accepted: 2000 and 65000 are used, while 1999 or 3000.5 falls back to the
    // game's port, or to the broadcast port for an unknown interface.
    if (port && *port >= kMinPortOverride && *port <= kMaxPortOverride) {
        return *port;
    }
    return game != nullptr ? game->port : BROADCAST_PORT;
}

void DataProcessor::startUDPListener()
{
    const GameInterface* game = findGameInterface(currentInterface_);
    const bool raw = game != nullptr && game->raw;
    if (!receiver_.startDiscover(listeningPort(), kFirstPollMs)) {
        app_.alerts.showAlert("Network Error", "A Network Server could not be started!", {"OK"});
        logLine("Failed to start Server, aborting LAN CLIENT");
    } else {
        // Raw mode is set after a successful start and follows the interface table, not
        // isBinaryInterface.
        receiver_.setRawMode(raw);
        core_.triggerCallback(EVENT_START_UDP_LISTENER, "Device IP: " + receiver_.myNetworkDetails().address);
    }
    app_.screen.setSleepAllowed(false);
}

void DataProcessor::stopUDPListener()
{
    logLine("Stopping Host Search");
    receiver_.stopDiscover();
    // startUDPListener forbids sleep again, so after the stop and start in refreshInterface the
    // screen stays on.
    app_.screen.setSleepAllowed(true);
}

void DataProcessor::disableButtonHandler(bool disable)
{
    // Affects only the button check in processRawStruct; decoding goes on, and "btnFunc" messages
    // and keyboard mappings still send their signals.
    disableButtons_ = disable;
    logLine(disable ? "[DATA] disabling UDP button handler" : "[DATA] re-enabling UDP button handler");
}

void DataProcessor::flushReceiveBuffer()
{
    if (initialised()) {
        receiver_.flushReceiveBuffer();
    }
}

void DataProcessor::processSystemEvent(std::string_view eventType)
{
    if (!initialised()) {
        return;
    }
    if (isBinaryInterface(currentInterface_)) {
        // The decoder handles the event before the resume callbacks run, so they find its changes
        // to the model already made.
        packets_.processSystemEvent(eventType, telemetry());
    }
    if (eventType == SYSTEM_APPLICATION_RESUME) {
        core_.triggerCallback(EVENT_RESUME_FROM_SUSPEND);
    }
}

bool DataProcessor::saveTelemetryToJSON()
{
    if (!app_.platform.simulator) {
        logLine("[DP] saveTelemetryToJSON is only available in the development simulator");
        return false;
    }
    AtomicFile file(QDir(app_.documentsDir).filePath(QStringLiteral("telemetry.json")));
    // The model can hold text taken from datagrams; replacing invalid UTF-8 keeps the export from
    // throwing.
    const std::string text = toJson(telemetry()).dump(2, ' ', false, json::error_handler_t::replace);
    // The view does not own the characters, so the text has to stay alive until the write returns.
    const AtomicFile::WriteResult result = file.write(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (result == AtomicFile::WriteResult::OpenFailed) {
        logLine("Could not open Telemetry export file for update");
    } else if (result == AtomicFile::WriteResult::Failed) {
        logLine("[DP] Could not write the Telemetry export file: " + file.errorString().toStdString());
    }
    // Every result other than Written gives false, whether or not it was logged above.
    return result == AtomicFile::WriteResult::Written;
}

} // namespace velkor
