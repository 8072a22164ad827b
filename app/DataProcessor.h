#pragma once

#include "app/AppContext.h"
#include "app/ButtonMap.h"
#include "app/CompanionDecoders.h"
#include "app/FrameLink.h"
#include "app/PacketDecoder.h"
#include "app/Receiver.h"
#include "base/LimitedLog.h"
#include "model/TelemetryHub.h"

#include <functional>
#include <string>
#include <string_view>

namespace velkor {

/// Track identification from the lap length, run when a Project CARS datagram brings a new length.
struct TrackLookups
{
    std::function<void(Telemetry&)> pcars;
    std::function<void(Telemetry&)> pcars2;
};

/// The parts the hub works with: the model's hub, the receiver and the decoders.
struct HubParts
{
    TelemetryHub& core;
    Receiver& receiver;
    PacketDecoder& packets;
    CompanionDecoders& companion;
    TrackLookups tracks;
};

/// The telemetry hub of the app: routes every received datagram to its decoder, turns the binary decoders' answers
/// and the controller buttons into hub events and signals, reads its configuration, follows the frame's selected
/// interface and keeps the receiver on that game's port.
class DataProcessor
{
public:
    DataProcessor(AppContext& app, HubParts parts);
    ~DataProcessor();
    DataProcessor(const DataProcessor&) = delete;
    DataProcessor& operator=(const DataProcessor&) = delete;

    /// The frame registers itself here; until then the hub sees no interface and keeps no key map.
    void attachFrame(FrameLink* frame) { frame_ = frame; }

    /// The hub's scene set-up, once: configuration, model defaults, decoder init, the datagram listener, the idle
    /// check and "WaitingTelemetry". Returns false when it has run before.
    bool setUp();
    bool initialised() const { return core_.initialised(); }

    TelemetryHub& core() { return core_; }
    Telemetry& telemetry() { return core_.telemetry(); }
    /// The receiver (the main menu asks it for the device's address).
    Receiver& net() { return receiver_; }

    /// The router of every received datagram.
    void onTCPClientReceive(const NetworkEvent& event);
    /// The binary half of the router: decoder call, track lookup, controller buttons, "DataInit"/"DataUpdate".
    void processRawStruct(const NetworkEvent& event);

    /// Re-reads units, receiver options, device group and the button and key assignments.
    void refreshConfig();
    /// Adopts the frame's interface (resetting the model when asked and it changed) and fires "InterfaceChange".
    void updateInterface(bool resetTelemetry);
    /// updateInterface(true), a new version warning allowed, and the listener restarted on the game's port.
    void refreshInterface();
    void resetView() { updateInterface(false); }
    /// Restarts the listener after a resume; nothing before the set-up or with no interface.
    void resetSocket();
    void startUDPListener();
    void stopUDPListener();
    void setIPAddressFilter(std::string_view address) { receiver_.setIPAddressFilter(address); }
    /// true suspends the controller button handling (the options overlay captures a button meanwhile).
    void disableButtonHandler(bool disable);
    /// Drains the receiver; nothing before the set-up.
    void flushReceiveBuffer();
    /// The application's suspend and resume; nothing before the set-up.
    void processSystemEvent(std::string_view eventType);
    /// Writes the model to "telemetry.json" in the documents directory; only in the development simulator.
    bool saveTelemetryToJSON();

    int currentInterface() const { return currentInterface_; }
    int expectedNetVer() const { return expectedNetVer_; }
    double netVer() const { return netVer_; }
    bool buttonsHandlerDisabled() const { return disableButtons_; }
    const ButtonMap& buttonMap() const { return buttons_; }
    /// The port chosen for the current interface, override included.
    int listeningPort() const;

private:
    void routeCompanion(const nlohmann::json& message);
    void checkProtocolVersion(double version);
    void sendButtonSignal(int func);
    void readAssignment(std::string_view stem, int func);

    AppContext& app_;
    TelemetryHub& core_;
    Receiver& receiver_;
    PacketDecoder& packets_;
    CompanionDecoders& companion_;
    TrackLookups tracks_;
    FrameLink* frame_ = nullptr;

    int currentInterface_ = 0;
    int expectedNetVer_ = 0;
    bool netVerWarned_ = false;
    double netVer_ = 0;
    bool disableButtons_ = false;
    ButtonMap buttons_;
    // Every line a received datagram can cause goes through here: at most one per reason per second.
    LimitedLog limitedLog_;
};

} // namespace velkor
