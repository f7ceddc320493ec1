#pragma once

#include "platform/RawVolume.h"
#include "platform/UDisksFailure.h"
#include "platform/UDisksObjects.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>

#include <optional>
#include <variant>

namespace th {

// The UDisks2 service on the system bus: what it knows of the machine's
// disks, and the operations on a card that polkit allows or refuses. Calls
// that may ask the person for a password wait for the answer.
class UDisksClient
{
public:
    explicit UDisksClient(QDBusConnection bus);

    // Whether the bus offers UDisks2: running, or started when first called.
    bool isOffered() const;
    UDisksObjects objects() const { return UDisksObjects::read(m_bus); }

    // Raw access through a descriptor that UDisks2 opens for us. A refusal
    // gives a closed volume whose refusal() names the card.
    RawVolume openDevice(const UDisksBlock &block, RawVolume::Mode mode) const;
    std::optional<UDisksFailure> unmount(const UDisksBlock &block) const;
    std::optional<UDisksFailure> format(const UDisksBlock &block, const QString &type, const QString &label) const;
    // Mounts where UDisks2 puts it (/media/<user>/<label>); the mount point.
    std::variant<QString, UDisksFailure> mount(const UDisksBlock &block) const;

    // One method of an object, with interactive authorisation allowed.
    QDBusMessage call(const QString &objectPath, const QString &interface, const QString &method,
                      const QVariantList &arguments) const;

    // How a card is named in messages: its device, and its label when it has one.
    static QString cardName(const UDisksBlock &block);

private:
    QDBusConnection m_bus;
};

} // namespace th
