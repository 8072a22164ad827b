/*
 * Hands each raw game datagram to one binary decoder object and trims its result to three flags.
 * The struct formats share that decoder, so settings, system events and datagrams all act on the
 * same object. Model events travel the other way, from the decoder through a callback into the
 * hub. The default player name is fetched again before set-up and before each settings refresh.
 */
#include "app/RawStructPacketDecoder.h"

#include "base/Log.h"
#include "model/TelemetryHub.h"

namespace velkor {
namespace {

DecodeAnswer answerOf(const decoders::DecodeResult& r)
{
    // Filled by position, so the order must match the members of DecodeAnswer.
    return {r.isInit, r.isUpdate, r.buttonsDisabled};
}

} // namespace

// The callback keeps a reference to the hub, so the hub must outlive this object. The telemetry
// that comes with an event is ignored; the hub gets the event type alone.
RawStructPacketDecoder::RawStructPacketDecoder(TelemetryHub& hub, std::function<double()> clockMs,
                                               std::function<std::string()> defaultPlayerName, bool simulator)
    : decoder_([&hub](std::string_view type, Telemetry&) { hub.triggerModelEvent(type); }, std::move(clockMs)),
      defaultPlayerName_(std::move(defaultPlayerName))
{
    decoder_.setDevelopmentSimulator(simulator);
}

void RawStructPacketDecoder::init()
{
    // Comes before init() so that set-up already has the name. An empty function leaves the
    // decoder's own name in place.
    if (defaultPlayerName_)
        decoder_.setDefaultPlayerName(defaultPlayerName_());
    decoder_.init();
}

void RawStructPacketDecoder::setOptions(const PacketDecoderOptions& options)
{
    if (defaultPlayerName_)
        decoder_.setDefaultPlayerName(defaultPlayerName_());
    decoder_.setOptions(options.useKph, options.useDegF, {options.useAsciiStrings, options.disableButtonsInMenu});
}

void RawStructPacketDecoder::processSystemEvent(std::string_view eventType, Telemetry& telemetry)
{
    decoder_.processSystemEvent(eventType, telemetry);
}

DecodeAnswer RawStructPacketDecoder::processStructF12016(std::span<const std::byte> datagram, Telemetry& telemetry)
{
    return answerOf(decoder_.processStructF12016(datagram, telemetry));
}

DecodeAnswer RawStructPacketDecoder::processStructF12017(std::span<const std::byte> datagram, Telemetry& telemetry)
{
    return answerOf(decoder_.processStructF12017(datagram, telemetry));
}

DecodeAnswer RawStructPacketDecoder::processStructF12018(std::span<const std::byte> datagram, Telemetry& telemetry)
{
    return answerOf(decoder_.processStructF12018(datagram, telemetry));
}

DecodeAnswer RawStructPacketDecoder::processStructFM7(std::span<const std::byte> datagram, Telemetry& telemetry)
{
    return answerOf(decoder_.processStructFM7(datagram, telemetry));
}

DecodeAnswer RawStructPacketDecoder::processStructPCARS(std::span<const std::byte> datagram, Telemetry& telemetry)
{
    return answerOf(decoder_.processStructPCARS(datagram, telemetry));
}

DecodeAnswer RawStructPacketDecoder::processStructPCARS2(std::span<const std::byte> datagram, Telemetry& telemetry)
{
    return answerOf(decoder_.processStructPCARS2(datagram, telemetry));
}

} // namespace velkor
