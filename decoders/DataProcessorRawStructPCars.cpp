// The dispatchers of Forza Motorsport 7 and of Project CARS on both of its ports. Each reads its
// format through its own decoder files and then runs the common frame.
#include "decoders/DataProcessorRawStruct.h"

#include "base/Log.h"
#include "decoders/Fm7Decoder.h"
#include "decoders/PCarsLayout.h"

namespace velkor::decoders {
namespace {

// restartLogsPreviousLessOne changes only the number in the restart's log line, not the test
// itself.
constexpr FrameRules kFm7Frame = {
    .viewedCar = FrameRules::ViewedCar::ReplaceAndWriteBack,
    .limits = FrameRules::Limits::LapsOnlyInRace,
    .restartDetection = true,
    .restartLogsPreviousLessOne = true,
    .sessionChange = FrameRules::SessionChange::SessionDiffers,
    .sessionEnded = FrameRules::SessionEnded::TrueWhenFinished,
};

// The name of the viewed car fills playerName only while that is empty. A differing session counts
// as new only when it is valid and the race is starting or racing.
constexpr FrameRules kPCarsFrame = {
    .viewedCar = FrameRules::ViewedCar::ReplaceBy1,
    .takePlayerName = true,
    .sessionChange = FrameRules::SessionChange::ProjectCars,
    .sessionEnded = FrameRules::SessionEnded::TrueWhenFinished,
};

// Differs from kPCarsFrame in the session test alone: it looks at the race state and not at the
// session, so a second start within the same kind of session also counts as a new one.
constexpr FrameRules kPCarsOnPcars2Frame = {
    .viewedCar = FrameRules::ViewedCar::ReplaceBy1,
    .takePlayerName = true,
    .sessionChange = FrameRules::SessionChange::ProjectCarsOnPcars2,
    .sessionEnded = FrameRules::SessionEnded::TrueWhenFinished,
};

} // namespace

DecodeResult DataProcessorRawStruct::processStructFM7(std::span<const std::byte> datagram, Telemetry& telemetry)
{
    if (isButtonMessage(datagram)) {
        return processVLTransmitterFunction(datagram, telemetry);
    }
    fm7::Refusal refusal;
    const std::optional<fm7::Sample> sample = fm7::parse(datagram, &refusal);
    if (!sample) {
        // Reasons marked everyBuild bypass the simulator check and go through the limited log
        // instead, so a steady stream of bad datagrams cannot flood it.
        if (refusal.everyBuild) {
            refusalLog_.log("fm7 every build", refusal.reason);
        } else if (!refusal.reason.empty()) {
            logRefusal(refusal.reason);
        }
        return DecodeResult::rejected();
    }
    fm7::apply(*sample, telemetry, raceStatistics_, {useKph_, useDegF_, clock_()});
    const FrameOutcome outcome = frame_.run(telemetry, kFm7Frame);
    return {outcome.isInit, true, outcome.buttonsDisabled};
}

DecodeResult DataProcessorRawStruct::processStructPCARS(std::span<const std::byte> datagram, Telemetry& telemetry,
                                                        bool bIsFromPCARS2)
{
    // A datagram shorter than the header is turned away without a log line, before the button
    // test.
    if (datagram.size() < pcars::kHeaderSize) {
        return DecodeResult::rejected();
    }
    if (isButtonMessage(datagram)) {
        return processVLTransmitterFunction(datagram, telemetry);
    }
    const pcars::PacketResult packet =
        pcars_.decodePacket(datagram, telemetry, {useKph_, useDegF_, textRule_, bIsFromPCARS2, clock_()}, services_);
    // As with the other formats, a refused packet skips the frame, so the remembered states stay
    // as they were.
    if (!packet.accepted) {
        if (!packet.quietReason.empty()) {
            logRefusal(packet.quietReason);
        }
        return DecodeResult::rejected();
    }
    const FrameOutcome outcome = frame_.run(telemetry, bIsFromPCARS2 ? kPCarsOnPcars2Frame : kPCarsFrame);
    // The decoder hears of the new session only after the frame has fired both session events, so
    // their listeners run before it reacts.
    if (outcome.sessionChanged) {
        pcars_.sessionChanged();
    }
    // A packet can ask for an init by itself, even when the frame saw no change.
    return {packet.isInit || outcome.isInit, true, outcome.buttonsDisabled};
}

DecodeResult DataProcessorRawStruct::processStructPCARS2(std::span<const std::byte> datagram, Telemetry& telemetry)
{
    // The services go along because the companion's switch notice selects its interface inside
    // this call. A datagram routed to Project CARS carries true, which reaches the decoder as an
    // option and also picks the frame rules.
    switch (pcars2Port_.route(datagram, services_)) {
    case PCars2Port::Route::ButtonMessage:
        return processVLTransmitterFunction(datagram, telemetry);
    case PCars2Port::Route::ProjectCars:
        return processStructPCARS(datagram, telemetry, true);
    case PCars2Port::Route::Refused:
        break;
    }
    return DecodeResult::rejected();
}

} // namespace velkor::decoders
