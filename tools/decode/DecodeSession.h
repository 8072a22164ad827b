#pragma once

#include "decoders/CompanionContext.h"
#include "decoders/DataProcessorRawStruct.h"
#include "model/NullHubServices.h"
#include "model/TelemetryHub.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string_view>

namespace velkor::tools {

/// The decoding half of the hub for one selected interface, without sockets or pages: the hub core
/// with its model and registries, the packet decoder, and a stand-in for the hub's routing of a
/// received datagram. When the app's router exists, feed() hands the datagram to it instead. Data callbacks
/// registered here hear the hub's events as the pages do.
class DecodeSession
{
public:
    /// Datagrams arrive this far apart on the session's clock (about the games' 60 Hz).
    static constexpr double kDatagramIntervalMs = 16;

    /// `readResource` serves the games' lookup files (RaceRoom's names); without it they are missing.
    explicit DecodeSession(int interfaceCode, decoders::ResourceReader readResource = {});

    /// Whether this build can decode datagrams of the interface.
    static bool hasDecoder(int interfaceCode);

    /// Whether the interface reads the companion's JSON messages rather than binary datagrams.
    static bool isCompanion(int interfaceCode);

    /// Routes one datagram as the hub does for a binary interface: the decoder of the interface,
    /// then "DataInit" when it answers isInit, the Project CARS track lookup on a new track length,
    /// and "DataUpdate" unless it answers isUpdate false.
    void feed(std::span<const std::byte> datagram);

    /// Routes one companion message as the hub does for the selected game: the envelope's version,
    /// then the game's init or update decoder by the message type; other types are dropped.
    void feed(const nlohmann::json& message);

    const Telemetry& telemetry() const { return hub_.telemetry(); }

    /// The interface the datagrams are decoded for; the Project CARS 2 switch notice moves it to shared memory.
    int interfaceCode() const { return interface_; }

    /// Registers a data callback for the hub's events, as a page would: "DataInit" and "DataUpdate" from the
    /// routing, "SessionChangePending" and "SessionChange" from the decoders, each with the model. The hub's own
    /// callback (which replaces the car records on a session change) runs before it.
    void addCallback(const DataCallbackHandle& callback, std::string_view source = {})
    {
        hub_.addCallback(callback, source);
    }
    void removeCallback(const DataCallbackHandle& callback, std::string_view source = {})
    {
        hub_.removeCallback(callback, source);
    }

private:
    decoders::DecodeResult decode(std::span<const std::byte> datagram);

    NullHubServices services_;
    TelemetryHub hub_;
    double nowMs_ = 0;
    decoders::DataProcessorRawStruct decoder_;
    decoders::CompanionContext companion_;
    int interface_;
};

} // namespace velkor::tools
