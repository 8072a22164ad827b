#pragma once

#include <string>

namespace velkor::platform {

/// The one map from Qt keys to the names the app stores for keys ("a", "5", "numPad5", "space", "enter",
/// "pageDown", "f9", ...). `keypad` is true for keys of the numeric keypad. Letters are lower case whatever
/// the shift state; a key without a table entry is named by its character, else "key" and its code in hex.
std::string keyName(int qtKey, bool keypad = false);

} // namespace velkor::platform
