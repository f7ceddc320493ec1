#include "platform/DriveMonitor.h"

#include "platform/SystemBus.h"
#include "platform/UDisksClient.h"
#include "platform/UDisksNames.h"

#include <QSet>

namespace th {

namespace {

// Interfaces whose properties say a card came, went or was mounted.
const QSet<QString> kWatchedInterfaces{udisks::kBlockInterface, udisks::kFilesystemInterface, udisks::kDriveInterface};

} // namespace

DriveMonitor::DriveMonitor(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &DriveMonitor::drivesChanged);

    QDBusConnection bus = systemBus();
    if (!UDisksClient(bus).isOffered())
        return;
    const bool added = bus.connect(udisks::kService, udisks::kRootPath, udisks::kObjectManagerInterface,
                                   QStringLiteral("InterfacesAdded"), this, SLOT(objectsChanged()));
    const bool removed = bus.connect(udisks::kService, udisks::kRootPath, udisks::kObjectManagerInterface,
                                     QStringLiteral("InterfacesRemoved"), this, SLOT(objectsChanged()));
    // Any object of the service: an empty path matches them all.
    const bool properties = bus.connect(udisks::kService, QString(), udisks::kPropertiesInterface,
                                        QStringLiteral("PropertiesChanged"), this,
                                        SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    m_watching = added && removed && properties;
}

// The first report starts the wait; later ones within it are gathered into the same signal.
void DriveMonitor::objectsChanged()
{
    if (!m_settle.isActive())
        m_settle.start();
}

void DriveMonitor::propertiesChanged(const QString &interface, const QVariantMap &, const QStringList &)
{
    if (kWatchedInterfaces.contains(interface))
        objectsChanged();
}

} // namespace th
