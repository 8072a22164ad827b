#pragma once

#include "base/NumberText.h"

namespace velkor::decoders {
using velkor::numberText;
} // namespace velkor::decoders
