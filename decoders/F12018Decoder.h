#pragma once

#include "decoders/F12018Layout.h"
#include "decoders/PacketReader.h"
#include "decoders/RaceStatistics.h"
#include "model/Telemetry.h"

#include <optional>
#include <span>
#include <string_view>

namespace velkor::decoders {

/// The 21-byte header that opens every F1 2018 packet.
struct F12018Header
{
    unsigned format = 0;
    unsigned version = 0;
    unsigned id = 0;
    double sessionTime = 0;
    int playerCarIndex = 0; ///< 0-based
};

/// What the packet decoders need besides the packet and the model.
struct F12018Options
{
    bool useKph = true;
    bool useDegF = false;
    TextRule textRule = TextRule::Raw;
    std::string_view defaultPlayerName = "Player";
    double nowMs = 0; ///< millisecond clock for the race statistics
};

/// The eight F1 2018 packet decoders and the memory they keep: the era of the current event, which
/// only the Session packet sets and which survives interface changes, and the race statistics' state.
/// Each decoder visits all 20 car slots; the player's slot is the model's carID as the previous
/// datagram left it.
class F12018Decoder
{
public:
    /// The header of a datagram; nothing when it is shorter than the header.
    static std::optional<F12018Header> readHeader(std::span<const std::byte> datagram);

    /// Name of the decoder of a packet kind, for log lines ("processStructF12018_Session").
    static std::string_view decoderName(unsigned id);

    /// Decodes a packet of kind 0 to 7 into the model. The caller has checked that the datagram holds
    /// at least the kind's size; a longer one is read as far as the layout goes.
    void decode(unsigned id, std::span<const std::byte> datagram, Telemetry& telemetry, const F12018Options& options);

    /// 2018 (modern) or 1980 (classic), as the last Session packet gave it.
    int era() const { return f12018_era_; }

private:
    void processStructF12018_Motion(PacketReader& reader, Telemetry& telemetry) const;
    void processStructF12018_Session(PacketReader& reader, Telemetry& telemetry, const F12018Options& options);
    void processStructF12018_LapData(PacketReader& reader, Telemetry& telemetry, const F12018Options& options);
    void processStructF12018_Event(PacketReader& reader, Telemetry& telemetry) const;
    void processStructF12018_Participants(PacketReader& reader, Telemetry& telemetry,
                                          const F12018Options& options) const;
    void processStructF12018_CarSetups(PacketReader& reader, Telemetry& telemetry) const;
    void processStructF12018_CarTelemetry(PacketReader& reader, Telemetry& telemetry,
                                          const F12018Options& options) const;
    void processStructF12018_CarStatus(PacketReader& reader, Telemetry& telemetry) const;

    int f12018_era_ = 2018;
    RaceStatisticsState raceStatistics_;
};

} // namespace velkor::decoders
