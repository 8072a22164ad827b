#pragma once

#include "analysis/mapfiles/TrackIdentity.h"

#include <string>

namespace velkor::mapfiles {

/// The track caption: name, a blank, layout, a blank and the length in brackets, "(497.885m)" in the shortest
/// form of up to 14 significant digits, or with miles the length x 0.625 x 0.001 in two decimals, "(0.31mi)".
/// A length of 0 or less gives "".
std::string trackCaption(const TrackIdentity& track, bool useMiles);

} // namespace velkor::mapfiles
