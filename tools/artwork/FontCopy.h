#pragma once

#include <QDir>

namespace velkor::artwork {

/// Copies every font of the font catalogue from its Debian package into <out>/fonts/. A missing source
/// only warns (the app falls back to the bold system font); returns the number of fonts copied.
int copyFonts(const QDir& out);

} // namespace velkor::artwork
