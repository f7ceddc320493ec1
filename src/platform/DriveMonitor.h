#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace th {

// Tells when the drive list is out of date: UDisks2's object manager reports a
// card inserted or removed (objects added or removed), a medium or a file
// system changed, or a volume mounted or unmounted. A burst of such reports
// (one card brings several objects) gives one signal once it has settled.
// Without UDisks2 on the system bus nothing is watched.
class DriveMonitor : public QObject
{
    Q_OBJECT

public:
    // How long reports are gathered before the signal.
    static constexpr int kSettleMs = 50;

    explicit DriveMonitor(QObject *parent = nullptr);

    // Whether UDisks2 reports changes to this monitor.
    bool isWatching() const { return m_watching; }

signals:
    void drivesChanged();

private slots:
    void objectsChanged();
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    QTimer m_settle;
    bool m_watching = false;
};

} // namespace th
