// The F1 2017 and F1 2018 dispatchers of the packet decoder: acceptance, the format's own decoding
// and the common frame. They sit apart from the other formats' dispatchers to keep files small.
#include "decoders/DataProcessorRawStruct.h"

#include "decoders/F12017Decoder.h"
#include "decoders/F12018Decoder.h"

namespace velkor::decoders {
namespace {

// A session can finish by laps or by time. Outside a race the frame then sets numLaps to 0, and
// sessionEnded is only raised by the finish, not lowered when the race state is another one.
constexpr FrameRules kF12017Frame = {
    .viewedCar = FrameRules::ViewedCar::ReplaceAndWriteBack,
    .finish = FrameRules::Finish::LapsOrTime,
    .limits = FrameRules::Limits::LapsOnlyInRace,
    .restartDetection = true,
    .sessionChange = FrameRules::SessionChange::SessionDiffers,
    .sessionEnded = FrameRules::SessionEnded::TrueWhenFinished,
    .raceTime = FrameRules::RaceTime::F12017,
};

// Here sessionEnded follows the race state both ways. The player's slot comes from the packet
// header unless the player is spectating, and no race time is passed because its rule is off.
constexpr FrameRules kF12018Frame = {
    .viewedCar = FrameRules::ViewedCar::Spectating,
    .finish = FrameRules::Finish::LapsOrTime,
    .limits = FrameRules::Limits::TimeAttack,
    .restartDetection = true,
    .sessionChange = FrameRules::SessionChange::SessionDiffers,
    .sessionEnded = FrameRules::SessionEnded::WhetherFinished,
    .raceTime = FrameRules::RaceTime::None,
};

} // namespace

DecodeResult DataProcessorRawStruct::processStructF12017(std::span<const std::byte> datagram, Telemetry& telemetry)
{
    if (isButtonMessage(datagram)) {
        return processVLTransmitterFunction(datagram, telemetry);
    }
    std::string refusal;
    const std::optional<f12017::Sample> sample = f12017::parse(datagram, &refusal);
    if (!sample) {
        logRefusal(refusal);
        return DecodeResult::rejected();
    }
    curRaceTime_ = sample->at(f12016::RaceTime);
    f12017::apply(*sample, telemetry, f12017Lap_, raceStatistics_, {useKph_, useDegF_, defaultPlayerName_, clock_()});
    const FrameOutcome outcome = frame_.run(telemetry, kF12017Frame, {.curRaceTime = curRaceTime_});
    // Only the frame can tell that the race time was reset, so the sector memory is cleared after
    // this datagram was applied with the old one. The next datagram starts with an empty memory.
    if (outcome.raceTimeReset) {
        f12017Lap_ = {};
    }
    return {outcome.isInit, true, outcome.buttonsDisabled};
}

DecodeResult DataProcessorRawStruct::processStructF12018(std::span<const std::byte> datagram, Telemetry& telemetry)
{
    if (isButtonMessage(datagram)) {
        return processVLTransmitterFunction(datagram, telemetry);
    }
    // The checks build on each other: the header must fit before its format is read, the format
    // must match before the id means anything, and the id must be in range before it indexes the
    // size table.
    const std::optional<F12018Header> header = F12018Decoder::readHeader(datagram);
    if (!header) {
        logRefusal("F1 2018 interface - packet too short for its header: " + std::to_string(datagram.size()));
        return DecodeResult::rejected();
    }
    if (header->format != f12018::kPacketFormat) {
        logRefusal("F1 2018 interface - Unknown pkt format: " + std::to_string(header->format));
        return DecodeResult::rejected();
    }
    // The session time is taken over even from a packet of an unknown kind, which is otherwise
    // refused.
    if (header->id >= f12018::kPacketKinds) {
        telemetry.elapsedTime = header->sessionTime;
        logRefusal("F1 2018 interface - Unknown pktType: " + std::to_string(header->id));
        return DecodeResult::rejected();
    }
    const std::size_t size = f12018::kPacketSize[header->id];
    if (datagram.size() != size) {
        logRefusal(std::string(F12018Decoder::decoderName(header->id)) + " - unexpected packet size " +
                   std::to_string(datagram.size()));
        // Only a short packet is refused. A longer one is logged in the simulator and then decoded
        // like one of the exact size.
        if (datagram.size() < size) {
            // Too short for its layout: refused before anything is written.
            return DecodeResult::rejected();
        }
    }
    // Written before the frame runs, because its restart detection and its time limit both read
    // elapsedTime.
    telemetry.elapsedTime = header->sessionTime;
    f12018_.decode(header->id, datagram, telemetry, {useKph_, useDegF_, textRule_, defaultPlayerName_, clock_()});
    // The frame still runs for every accepted kind, so a packet that is no update can nevertheless
    // report isInit.
    const bool isUpdate = header->id == f12018::LapData || header->id == f12018::Event;
    const FrameOutcome outcome = frame_.run(telemetry, kF12018Frame, {.headerPlayerCarIndex = header->playerCarIndex});
    return {outcome.isInit, isUpdate, outcome.buttonsDisabled};
}

} // namespace velkor::decoders
