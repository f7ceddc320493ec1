#pragma once

#include <QDBusConnection>

namespace th {

// The system bus as this process finds it now: DBUS_SYSTEM_BUS_ADDRESS when
// set, else the standard socket. A connection that was lost (the bus went away)
// is made again on the next call. Not connected when there is no bus.
QDBusConnection systemBus();

} // namespace th
