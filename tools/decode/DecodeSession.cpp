#include "tools/decode/DecodeSession.h"

namespace velkor::tools {

DecodeSession::DecodeSession(int interfaceCode)
    : hub_(timers_, screen_),
      decoder_([this](std::string_view type, Telemetry&) { hub_.triggerModelEvent(type); }, [this] { return nowMs_; }),
      interface_(interfaceCode)
{
    decoder_.setOptions(hub_.state().useKph, hub_.state().useDegF, {});
    decoder_.init();
    hub_.initTelemetry();
}

bool DecodeSession::hasDecoder(int interfaceCode)
{
    return interfaceCode == INTERFACE_F12016 || interfaceCode == INTERFACE_F12017 || interfaceCode == INTERFACE_F12018;
}

decoders::DecodeResult DecodeSession::decode(std::span<const std::byte> datagram)
{
    switch (interface_) {
    case INTERFACE_F12016:
        return decoder_.processStructF12016(datagram, hub_.telemetry());
    case INTERFACE_F12017:
        return decoder_.processStructF12017(datagram, hub_.telemetry());
    case INTERFACE_F12018:
        return decoder_.processStructF12018(datagram, hub_.telemetry());
    default:
        return decoders::DecodeResult::rejected();
    }
}

void DecodeSession::feed(std::span<const std::byte> datagram)
{
    nowMs_ += kDatagramIntervalMs;
    const decoders::DecodeResult result = decode(datagram);
    if (result.isInit) {
        hub_.triggerModelEvent(EVENT_DATA_INIT);
    }
    if (result.isUpdate != false) {
        hub_.triggerModelEvent(EVENT_DATA_UPDATE);
    }
}

} // namespace velkor::tools
