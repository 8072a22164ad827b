#pragma once

#include "base/LimitedLog.h"
#include "decoders/DecoderServices.h"
#include "decoders/DecodingFrame.h"
#include "decoders/F12017Decoder.h"
#include "decoders/F12018Decoder.h"
#include "decoders/PCars2Port.h"
#include "decoders/PCarsDecoder.h"
#include "decoders/PacketReader.h"
#include "decoders/RaceStatistics.h"
#include "model/Telemetry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velkor::decoders {

/// A dispatcher's answer. The hub fires "DataInit" when isInit is true and "DataUpdate" unless
/// isUpdate is false (absent counts as an update); it ignores the controller button words when
/// buttonsDisabled is true.
struct DecodeResult
{
    bool isInit = false;
    std::optional<bool> isUpdate;
    std::optional<bool> buttonsDisabled;

    /// The single-value answer: a rejected datagram (false) or a button message (its sync test).
    static DecodeResult single(bool value) { return {value, std::nullopt, std::nullopt}; }
    static DecodeResult rejected() { return single(false); }

    bool operator==(const DecodeResult&) const = default;
};

/// The settings toggles the decoder follows; the hub reads them from the settings store.
struct DecoderToggles
{
    bool useAsciiStrings = false;      ///< "useAsciiStrings": bytes above 127 in text fields read as "."
    bool disableButtonsInMenu = false; ///< "DisableButtonsInMenu": no pad buttons outside the game
};

/// Millisecond clock since the application started.
using MillisecondClock = std::function<double()>;

/// The one packet decoder of the binary game formats. The hub makes it once and calls the
/// dispatcher of the selected interface with every datagram and the model; the dispatcher decodes
/// into the model, fires "SessionChangePending"/"SessionChange" itself, and answers a DecodeResult.
/// Its memory lives for the whole run and is never reset as a whole.
class DataProcessorRawStruct
{
public:
    /// `triggerCallback` fires hub events; `clock` is read once per datagram (race gaps).
    DataProcessorRawStruct(TriggerCallback triggerCallback, MillisecondClock clock);

    /// Called once at the hub's set-up, after setOptions; the frame's codes are compile-time
    /// constants here, so there is nothing left to take.
    void init() {}

    /// Unit choice and toggles; logs the choices. Takes effect with the next datagram.
    void setOptions(bool useKph, bool useDegF, const DecoderToggles& toggles);

    /// The name given to the player's car when the game sends none (the "DefaultPlayerName" setting).
    void setDefaultPlayerName(std::string name) { defaultPlayerName_ = std::move(name); }

    /// In the development simulator the decoders log the datagrams they refuse.
    void setDevelopmentSimulator(bool simulator) { simulator_ = simulator; }

    /// "applicationResume" lets each Project CARS 2 notice appear once more; other events change nothing.
    void processSystemEvent(std::string_view eventType, Telemetry& telemetry);

    /// F1 2016: 280-byte datagrams (and the 8-byte button message).
    DecodeResult processStructF12016(std::span<const std::byte> datagram, Telemetry& telemetry);

    /// F1 2017: datagrams of 1210, 1237 and 1289 bytes (format versions 1 to 3).
    DecodeResult processStructF12017(std::span<const std::byte> datagram, Telemetry& telemetry);

    /// F1 2018: the eight packet kinds; isUpdate is true only for Lap Data and Event packets.
    DecodeResult processStructF12018(std::span<const std::byte> datagram, Telemetry& telemetry);

    /// The companion's 8-byte button message: sync word 0x00FF00EE, button group, signal function.
    /// A matching message is handed to the model's processSignalFunc; writes no model field.
    DecodeResult processVLTransmitterFunction(std::span<const std::byte> datagram, Telemetry& telemetry);

    /// The frame's native alert and interface selection, used by the Project CARS 2 port.
    void setServices(DecoderServices services) { services_ = std::move(services); }

    /// Forza Motorsport 7: 311-byte "Dash" datagrams (and the 8-byte button message).
    DecodeResult processStructFM7(std::span<const std::byte> datagram, Telemetry& telemetry);

    /// Project CARS build 1246: telemetry, participant strings and additional strings packets. The
    /// Project CARS 2 port hands its datagrams in this format on with `bIsFromPCARS2` true.
    DecodeResult processStructPCARS(std::span<const std::byte> datagram, Telemetry& telemetry,
                                    bool bIsFromPCARS2 = false);

    /// Project CARS 2 over UDP: the Project CARS format, the button message and the companion's
    /// switch notice, which selects INTERFACE_PCARS2_SHAREDMEM in the middle of this call.
    DecodeResult processStructPCARS2(std::span<const std::byte> datagram, Telemetry& telemetry);

    const pcars::PCarsDecoder& pcars() const { return pcars_; }
    const PCars2Port& pcars2Port() const { return pcars2Port_; }

    bool useKph() const { return useKph_; }
    bool useDegF() const { return useDegF_; }
    TextRule textRule() const { return textRule_; }
    const DecodingFrame& frame() const { return frame_; }
    /// F1 2018's era (2018 or 1980) as the last Session packet set it.
    int f12018_era() const { return f12018_.era(); }

private:
    /// Steps 1 to 3 of every dispatcher: the button message comes before any format check.
    static bool isButtonMessage(std::span<const std::byte> datagram) { return datagram.size() == 8; }
    /// Logs a refused datagram, only in the development simulator.
    void logRefusal(const std::string& reason) const;

    DecodingFrame frame_;
    MillisecondClock clock_;
    // Refusals logged in every build come as fast as datagrams: each reason at most once a second.
    LimitedLog refusalLog_;
    std::string defaultPlayerName_ = "Player";
    bool simulator_ = false;

    bool useKph_ = true;
    bool useDegF_ = false;
    TextRule textRule_ = TextRule::Raw;

    // The race clock of the F1 2016 (and F1 2017) datagram in hand.
    double curRaceTime_ = 0;
    // Project CARS (both ports) with its car slots and its shared-memory rule, and the Project CARS 2
    // port's own notice; each notice shows once until the app resumes.
    DecoderServices services_;
    pcars::PCarsDecoder pcars_;
    PCars2Port pcars2Port_;
    // The race statistics' state of F1 2016, F1 2017 and Forza Motorsport 7 (F1 2018 and Project CARS
    // keep theirs with their car decoders).
    RaceStatisticsState raceStatistics_;
    // F1 2017's memory of the player's sector display, cleared by the race-time reset.
    f12017::LapMemory f12017Lap_;
    // F1 2018's packet decoders with the era of the current event.
    F12018Decoder f12018_;
};

} // namespace velkor::decoders
