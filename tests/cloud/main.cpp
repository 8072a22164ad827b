// The cloud tests never reach the desktop session's keychain: the session bus they are shown does not exist.
#include <QByteArray>
#include <QtGlobal>

namespace {
const bool noSessionBus =
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=/nonexistent/velkor-test-session-bus"));
}

#include "support/QtTestMain.h"
