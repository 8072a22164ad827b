#pragma once

#include "base/NumberText.h"

namespace velkor::widgets {
using velkor::numberText;
} // namespace velkor::widgets
