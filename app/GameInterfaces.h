#pragma once

#include "app/CompanionDecoders.h"

#include <optional>
#include <string_view>

namespace velkor {

/// The companion messages one companion interface takes.
struct CompanionRoute
{
    std::string_view initType;   ///< e.g. "r3einit"
    std::string_view updateType; ///< e.g. "r3eupdate"
    CompanionMessage init;
    CompanionMessage update;
    bool updateRearmsLong; ///< an update re-arms the idle check for 15 checks instead of 1
    bool logsUnhandled;    ///< a message of another type is logged before it is dropped
};

/// What the hub and the frame know about one game interface.
struct GameInterface
{
    int code;
    std::string_view logName; ///< as the interface change logs it
    int port;                 ///< the standard listening port
    bool raw;                 ///< binary datagrams (true) or companion JSON messages
    int expectedNetVer;       ///< companion protocol version; 0 for the binary games (never checked)
    bool hasMap;              ///< the track map page is part of its page cycle
    std::optional<CompanionRoute> companion;
};

/// The table row of `code`; nullptr for INTERFACE_NONE, INTERFACE_ACC and unknown codes.
const GameInterface* findGameInterface(int code);

/// One of the six games that send their own binary datagrams.
bool isBinaryInterface(int code);

/// One of the six interfaces whose page cycle includes the track map.
bool isMapInterface(int code);

} // namespace velkor
