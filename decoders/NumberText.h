#pragma once

#include "app/model/NumberText.h"

namespace velkor::decoders {
using velkor::numberText;
} // namespace velkor::decoders
