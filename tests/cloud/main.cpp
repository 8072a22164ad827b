// The cloud tests never reach the desktop session's keychain: the session bus they are shown does not exist.
// Only the hand check of the real keychain (VELKOR_REAL_KEYCHAIN=1, see the README) keeps the session's bus.
#include <QByteArray>
#include <QtGlobal>

namespace {
const bool noSessionBus = qEnvironmentVariableIsSet("VELKOR_REAL_KEYCHAIN") ||
                          qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/nonexistent/velkor-test-bus"));
}

#include "support/QtTestMain.h"
