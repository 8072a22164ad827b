#pragma once

#include "model/Telemetry.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace velkor {

/// A binary dispatcher's answer. The hub fires "DataInit" when isInit is true and "DataUpdate" unless isUpdate is
/// false (absent counts as an update); it skips the controller button words when buttonsDisabled is true.
struct DecodeAnswer
{
    bool isInit = false;
    std::optional<bool> isUpdate;
    std::optional<bool> buttonsDisabled;

    /// The one-value answer of a refused datagram (false) or of the companion's button datagram (its sync test).
    static DecodeAnswer single(bool value) { return {value, std::nullopt, std::nullopt}; }

    bool operator==(const DecodeAnswer&) const = default;
};

/// What the hub's settings refresh hands the packet decoder.
struct PacketDecoderOptions
{
    bool useKph = true;
    bool useDegF = false;
    bool useAsciiStrings = false;      ///< "useAsciiStrings": text bytes above 127 read as "."
    bool disableButtonsInMenu = false; ///< "DisableButtonsInMenu": no pad buttons outside the game
};

/// The one decoder object of the six binary game formats, as the hub uses it. Each dispatcher decodes one datagram
/// into the model, may fire the session events itself, and answers which data events the hub fires.
class PacketDecoder
{
public:
    virtual ~PacketDecoder() = default;

    /// Once, at the hub's set-up, after the first setOptions.
    virtual void init() = 0;
    virtual void setOptions(const PacketDecoderOptions& options) = 0;
    /// The application's "applicationSuspend" and "applicationResume", while a binary interface is selected.
    virtual void processSystemEvent(std::string_view eventType, Telemetry& telemetry) = 0;

    virtual DecodeAnswer processStructF12016(std::span<const std::byte> datagram, Telemetry& telemetry) = 0;
    virtual DecodeAnswer processStructF12017(std::span<const std::byte> datagram, Telemetry& telemetry) = 0;
    virtual DecodeAnswer processStructF12018(std::span<const std::byte> datagram, Telemetry& telemetry) = 0;
    virtual DecodeAnswer processStructFM7(std::span<const std::byte> datagram, Telemetry& telemetry) = 0;
    virtual DecodeAnswer processStructPCARS(std::span<const std::byte> datagram, Telemetry& telemetry) = 0;
    virtual DecodeAnswer processStructPCARS2(std::span<const std::byte> datagram, Telemetry& telemetry) = 0;
};

} // namespace velkor
