/*
 * Sorts the datagrams of one UDP port by length alone, except for the switch notice, which also
 * needs two marker bytes. The checks run in a fixed order and the first match decides; what
 * matches nothing is refused, with a log line and an alert the first time. The only state is the
 * flag that keeps this warning from repeating until resume clears it.
 */
#include "decoders/PCars2Port.h"

#include "base/Log.h"
#include "decoders/PCarsLayout.h"
#include "model/Constants.h"

#include <string>

namespace velkor::decoders {
namespace {

constexpr std::size_t kButtonMessageSize = 8;
constexpr std::size_t kSwitchNoticeSize = 12;
constexpr std::uint8_t kSwitchNoticeMark = 254; ///< packet type and version of the notice

bool isSwitchNotice(std::span<const std::byte> datagram)
{
    // The length test must stay first: it guarantees that bytes 10 and 11 exist.
    return datagram.size() == kSwitchNoticeSize && std::to_integer<std::uint8_t>(datagram[10]) == kSwitchNoticeMark &&
           std::to_integer<std::uint8_t>(datagram[11]) == kSwitchNoticeMark;
}

} // namespace

PCars2Port::Route PCars2Port::route(std::span<const std::byte> datagram, const DecoderServices& services)
{
    const std::size_t length = datagram.size();
    if (length < pcars::kHeaderSize) {
        return Route::Refused;
    }
    if (length == kButtonMessageSize) {
        return Route::ButtonMessage;
    }
    if (isSwitchNotice(datagram)) {
        logLine("[DPRAW] - Detected VL Transmitter notifiction to swtich to shared memory mode");
        // Both service callbacks are optional; an unset one is skipped and the route stays the
        // same.
        if (services.setInterface) {
            services.setInterface(INTERFACE_PCARS2_SHAREDMEM);
        }
        return Route::Refused;
    }
    if (length == pcars::kTelemetrySize || length == pcars::kStringsSize || length == pcars::kAdditionalStringsSize) {
        return Route::ProjectCars;
    }
    if (!pc2_warningShown_) {
        logLine("rawLen = " + std::to_string(length));
        pc2_warningShown_ = true;
        if (services.alert) {
            services.alert("Project CARS 2", "Please set the UDP Protocol Version to 'Project CARS 1' in the Project "
                                             "CARS 2 -> Options -> System setup screen. The new 'Project Cars 2' UDP "
                                             "Protocol Version is not yet supported.");
        }
    }
    return Route::Refused;
}

} // namespace velkor::decoders
