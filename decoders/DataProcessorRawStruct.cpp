/*
 * Sets the decoder's options, handles the button message and decodes F1 2016 datagrams. An 8-byte
 * datagram goes to the button handler; any other is parsed first, so that a refused one leaves the
 * model unchanged, then applied to the model and passed through the common frame. The frame must
 * run last, because it compares the freshly written model with the states it remembers.
 */
#include "decoders/DataProcessorRawStruct.h"

#include "base/Log.h"
#include "decoders/F12016Decoder.h"

#include <chrono>

namespace velkor::decoders {
namespace {

constexpr std::uint32_t kButtonSyncWord = 0x00FF00EE;

// The rules not named here keep the defaults of FrameRules.
constexpr FrameRules kF12016Frame = {
    .viewedCar = FrameRules::ViewedCar::ReplaceBy1,
    .finish = FrameRules::Finish::Laps,
    .sessionChangeClearsSessionEnded = false,
    .sessionEnded = FrameRules::SessionEnded::Untouched,
    .raceTime = FrameRules::RaceTime::F12016,
};

MillisecondClock steadyClockSinceNow()
{
    // The start is captured once, by value, so every reading counts from the same moment. The
    // steady clock does not go back, so the gap between two readings is not negative.
    const auto start = std::chrono::steady_clock::now();
    return
        [start] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
}

} // namespace

// An empty clock is replaced by one that starts counting at construction.
DataProcessorRawStruct::DataProcessorRawStruct(TriggerCallback triggerCallback, MillisecondClock clock)
    : frame_(std::move(triggerCallback)), clock_(clock ? std::move(clock) : steadyClockSinceNow())
{}

void DataProcessorRawStruct::setOptions(bool useKph, bool useDegF, const DecoderToggles& toggles)
{
    useKph_ = useKph;
    useDegF_ = useDegF;
    logLine(useKph ? "RAW Data processor using KPH" : "RAW Data processor using MPH");
    logLine(useDegF ? "RAW Data processor using DegF" : "RAW Data processor using DegC");
    if (toggles.useAsciiStrings) {
        textRule_ = TextRule::Ascii;
        logLine("Switching to ASCII only strings");
    } else {
        textRule_ = TextRule::Raw;
        logLine("Switching to RAW strings, encoding needs to be UTF8 for correct operation");
    }
    frame_.setDisableButtonsInMenu(toggles.disableButtonsInMenu);
    logLine(toggles.disableButtonsInMenu ? "Button maps disabled while in game menu"
                                         : "Button maps enabled while in game menu");
}

void DataProcessorRawStruct::processSystemEvent(std::string_view eventType, Telemetry&)
{
    if (eventType == "applicationResume") {
        pcars2Port_.resume();
        pcars_.resume();
    }
}

void DataProcessorRawStruct::logRefusal(const std::string& reason) const
{
    if (simulator_) {
        logLine(reason);
    }
}

DecodeResult DataProcessorRawStruct::processVLTransmitterFunction(std::span<const std::byte> datagram,
                                                                  Telemetry& telemetry)
{
    // The size test has to come before the reads, which take 4 + 2 + 2 = 8 bytes. Group and
    // function are read before the sync word is compared but used only when it matches.
    if (!isButtonMessage(datagram)) {
        return DecodeResult::rejected();
    }
    PacketReader reader(datagram);
    const std::uint32_t sync = reader.getUInt32();
    const int group = static_cast<int>(reader.getUInt16());
    const int func = static_cast<int>(reader.getUInt16());
    if (sync != kButtonSyncWord) {
        return DecodeResult::rejected();
    }
    telemetry.processSignalFunc(group, func);
    return DecodeResult::single(true);
}

DecodeResult DataProcessorRawStruct::processStructF12016(std::span<const std::byte> datagram, Telemetry& telemetry)
{
    if (isButtonMessage(datagram)) {
        return processVLTransmitterFunction(datagram, telemetry);
    }
    f12016::Refusal refusal;
    const std::optional<f12016::Sample> sample = f12016::parse(datagram, &refusal);
    if (!sample) {
        // A refusal without a reason stays silent even in the simulator.
        if (!refusal.reason.empty()) {
            logRefusal(refusal.reason);
        }
        return DecodeResult::rejected();
    }
    // Handed to the frame apart from the model, because raceTimeRule compares it with the race
    // time of the previous run to notice a reset.
    curRaceTime_ = sample->at(f12016::RaceTime);
    f12016::apply(*sample, telemetry, raceStatistics_, {useKph_, useDegF_, defaultPlayerName_, clock_()});
    const FrameOutcome outcome = frame_.run(telemetry, kF12016Frame, {.curRaceTime = curRaceTime_});
    return {outcome.isInit, true, outcome.buttonsDisabled};
}

} // namespace velkor::decoders
