#pragma once

// Automobilista companion messages as the VL Transmitter sends them: rFactor 2's, with steering and
// g-forces and without brake bias and tyre name. The defaults describe the same moment of a race.

#include "support/Rf2Messages.h"

namespace velkor::test {

/// A full "amsupdate" of protocol version 3 (every field of every version).
inline json amsUpdate(int version = 3)
{
    json m = rf2Update();
    m["net"] = {"amsupdate", version};
    m.erase("brakeBias");
    m.erase("tyreName");
    m["inputs"].push_back(-12.5);
    m["gforce"] = {0.8, -0.3};
    return m;
}

/// An update as a transmitter of `version` sends it: without the g-forces before version 3.
inline json amsUpdateOfVersion(int version)
{
    json m = amsUpdate(version);
    if (version < 3) {
        m.erase("gforce");
    }
    return m;
}

/// A full "amsinit" of protocol version 3.
inline json amsInit(int version = 3)
{
    json m = rf2Init();
    m["net"] = {"amsinit", version};
    m["track"] = {"Interlagos", 4309.0};
    m["car"] = {"Stock Car V8", "Stock Car"};
    return m;
}

} // namespace velkor::test
