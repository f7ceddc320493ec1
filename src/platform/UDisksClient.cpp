/*
 * Talks to UDisks2 over the given bus with blocking calls, each sent through call(), which allows
 * interactive polkit authorisation and waits up to ten minutes. Each operation turns the reply
 * into its result or a UDisksFailure. openDevice folds a failure into a refused RawVolume, so
 * callers get one type either way.
 */
#include "platform/UDisksClient.h"

#include "platform/UDisksNames.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <cerrno>
#include <fcntl.h>

namespace th {

namespace {

// A person may take a while to answer a password prompt, and formatting a
// large card takes a while too.
constexpr int kAnswerTimeoutMs = 10 * 60 * 1000;

QString openMode(RawVolume::Mode mode)
{
    return mode == RawVolume::Mode::ReadWrite ? QStringLiteral("rw") : QStringLiteral("r");
}

} // namespace

UDisksClient::UDisksClient(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

bool UDisksClient::isOffered() const
{
    // Without a connection there is nothing to ask the bus daemon.
    if (!m_bus.isConnected())
        return false;
    const QDBusConnectionInterface *names = m_bus.interface();
    if (names->isServiceRegistered(udisks::kService))
        return true;
    // A service not yet running but D-Bus activatable still counts, since the first call starts
    // it.
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(udisks::kService);
}

QDBusMessage UDisksClient::call(const QString &objectPath, const QString &interface, const QString &method,
                                const QVariantList &arguments) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(udisks::kService, objectPath, interface, method);
    message.setArguments(arguments);
    // Lets polkit ask the person (through the desktop's agent) instead of refusing at once.
    message.setInteractiveAuthorizationAllowed(true);
    // Block waits without running the event loop, so the calling thread stands still until the
    // answer or the timeout.
    return m_bus.call(message, QDBus::Block, kAnswerTimeoutMs);
}

QString UDisksClient::cardName(const UDisksBlock &block)
{
    // "/dev/sdb1" with label "CARD" gives "/dev/sdb1 (CARD)".
    return block.idLabel.isEmpty() ? block.device : QStringLiteral("%1 (%2)").arg(block.device, block.idLabel);
}

RawVolume UDisksClient::openDevice(const UDisksBlock &block, RawVolume::Mode mode) const
{
    const QDBusMessage reply =
        call(block.objectPath, udisks::kBlockInterface, QStringLiteral("OpenDevice"), {openMode(mode), QVariantMap()});
    if (const auto failure = UDisksFailure::of(reply))
        return RawVolume::refused(block.device, failure->text(UDisksAction::Access, cardName(block)));
    const auto descriptor = reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
    // The message owns its descriptor; the volume keeps a copy of its own.
    const int fd = descriptor.isValid() ? ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0)
        return RawVolume::refused(block.device, UDisksFailure{QString(), QStringLiteral("нет дескриптора устройства")}
                                                    .text(UDisksAction::Access, cardName(block)));
    return RawVolume::adopt(fd, block.device);
}

std::optional<UDisksFailure> UDisksClient::unmount(const UDisksBlock &block) const
{
    return UDisksFailure::of(
        call(block.objectPath, udisks::kFilesystemInterface, QStringLiteral("Unmount"), {QVariantMap()}));
}

std::optional<UDisksFailure> UDisksClient::format(const UDisksBlock &block, const QString &type,
                                                  const QString &label) const
{
    // The label travels in the options map; an empty label is passed on as it is.
    const QVariantMap options{{QStringLiteral("label"), label}};
    return UDisksFailure::of(
        call(block.objectPath, udisks::kBlockInterface, QStringLiteral("Format"), {type, options}));
}

std::variant<QString, UDisksFailure> UDisksClient::mount(const UDisksBlock &block) const
{
    const QDBusMessage reply =
        call(block.objectPath, udisks::kFilesystemInterface, QStringLiteral("Mount"), {QVariantMap()});
    if (auto failure = UDisksFailure::of(reply))
        return *failure;
    // The first output of Mount is the mount point path.
    return reply.arguments().value(0).toString();
}

} // namespace th
