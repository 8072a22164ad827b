#pragma once

#include "app/model/NumberText.h"

namespace velkor::widgets {
using velkor::numberText;
} // namespace velkor::widgets
