#include "platform/SystemBus.h"

#include <QString>

namespace th {

namespace {

const QString kStandardAddress = QStringLiteral("unix:path=/run/dbus/system_bus_socket");
const QString kConnectionPrefix = QStringLiteral("thservice system bus ");

} // namespace

QDBusConnection systemBus()
{
    QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (address.isEmpty())
        address = kStandardAddress;
    // One named connection per address, so a bus named later is not confused with an earlier one.
    const QString name = kConnectionPrefix + address;
    if (QDBusConnection existing(name); existing.isConnected())
        return existing;
    QDBusConnection::disconnectFromBus(name);
    return QDBusConnection::connectToBus(address, name);
}

} // namespace th
