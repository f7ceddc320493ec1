/*
 * Gives the UDisks2 tests a real card: the constructor makes an image file of kImageBytes in the
 * fixture's folder and has the fixture's daemons attach it to a loop device. Every later UDisks2
 * operation goes through call, which finds the device's block object afresh, sends the method,
 * keeps any error text in m_failure and tracks the mount point from Mount and Unmount. initialise
 * needs a successful mount first, since it writes the data file under m_mountPoint. It then marks
 * the card through the program's own drive list and CardVolume. polkitRules builds the JavaScript
 * rule that the fixture's polkitd loads.
 */
#include "UDisksLoopCard.h"

#include "card/CardVolume.h"
#include "card/MarkerSector.h"
#include "card/MarkerWriter.h"
#include "platform/CardAccess.h"
#include "platform/SystemBus.h"
#include "platform/UDisksClient.h"
#include "platform/UDisksNames.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace th::test {

namespace {

// Asks UDisks2 over the system bus for all of its objects on every call and returns a copy of the
// block whose device matches, or nullopt when UDisks2 lists no such block.
std::optional<UDisksBlock> blockOf(const QString &device)
{
    // The found pointer points into this local list, so the block is copied out before the list
    // goes away.
    const UDisksObjects objects = UDisksClient(systemBus()).objects();
    if (const UDisksBlock *block = objects.blockNamedBy(device))
        return *block;
    return std::nullopt;
}

} // namespace

UDisksLoopCard::UDisksLoopCard(UDisksDaemons &daemons, const QString &name)
{
    // For the name "card" this gives card.img in the fixture's folder; kImageBytes is 64 << 20,
    // that is 67108864 bytes.
    const QString image = QDir(daemons.folder()).filePath(name + QStringLiteral(".img"));
    QFile file(image);
    // On failure m_device stays empty and only m_failure is set, which UDisksTest::SetUp asserts
    // is empty.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(kImageBytes)) {
        m_failure = QStringLiteral("cannot make the image ") + image;
        return;
    }
    file.close();
    // An empty device name from loopSetup is taken as failure.
    m_device = daemons.loopSetup(image);
    if (m_device.isEmpty())
        m_failure = QStringLiteral("Manager.LoopSetup failed for ") + image;
}

bool UDisksLoopCard::call(const QString &interface, const QString &method, const QVariantList &arguments)
{
    // The object path is looked up on each call, so a call for a device UDisks2 no longer lists
    // fails with a message instead of using an old path.
    const auto block = blockOf(m_device);
    if (!block) {
        m_failure = QStringLiteral("UDisks2 does not know ") + m_device;
        return false;
    }
    // UDisksFailure::of yields a value only for an error reply, whose message goes into m_failure
    // as "Interface.Method: message".
    const QDBusMessage reply = UDisksClient(systemBus()).call(block->objectPath, interface, method, arguments);
    if (const auto failure = UDisksFailure::of(reply)) {
        m_failure = QStringLiteral("%1.%2: %3").arg(interface, method, failure->message);
        return false;
    }
    // Mount's reply carries the mount point as its first argument. Unmount clears it. A failed
    // call leaves m_mountPoint as it was.
    if (method == QStringLiteral("Mount"))
        m_mountPoint = reply.arguments().value(0).toString();
    if (method == QStringLiteral("Unmount"))
        m_mountPoint.clear();
    return true;
}

bool UDisksLoopCard::format(const QString &label)
{
    // Block.Format takes the file system type and an options map, here holding only the label.
    return call(udisks::kBlockInterface, QStringLiteral("Format"),
                {QStringLiteral("exfat"), QVariantMap{{QStringLiteral("label"), label}}});
}

bool UDisksLoopCard::mount()
{
    // Mount, Unmount and Delete each take one options map, sent empty.
    return call(udisks::kFilesystemInterface, QStringLiteral("Mount"), {QVariantMap()});
}

bool UDisksLoopCard::unmount()
{
    return call(udisks::kFilesystemInterface, QStringLiteral("Unmount"), {QVariantMap()});
}

bool UDisksLoopCard::remove()
{
    return call(udisks::kLoopInterface, QStringLiteral("Delete"), {QVariantMap()});
}

bool UDisksLoopCard::initialise(const QByteArray &dataFile)
{
    QFile file(QDir(m_mountPoint).filePath(QStringLiteral("TH_Data.bin")));
    // flush and fsync make the file's bytes reach the loop device before the marker sector is
    // written through the raw device. A short write counts as failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(dataFile) != dataFile.size() || !file.flush()
        || ::fsync(file.handle()) != 0) {
        m_failure = QStringLiteral("cannot write ") + file.fileName();
        return false;
    }
    file.close();
    std::optional<DriveEntry> entry;
    // Takes the program's own entry for this device. If several match, the last one wins.
    for (const DriveEntry &e : card_access::driveList().entries({m_device}, {})) {
        if (e.device == m_device)
            entry = e;
    }
    if (!entry) {
        m_failure = QStringLiteral("the drive list does not offer ") + m_device;
        return false;
    }
    ScriptedDialogs dialogs;
    CardVolume volume(dialogs);
    volume.setSelectedEntry(entry);
    // The whole pieces in the file: with 1 MiB pieces, a 3 MiB file gives 3, and a part piece is
    // dropped by the integer division.
    volume.recordedBlocks =
        std::uint32_t(dataFile.size() / (qint64(MarkerSector::kSectorsPerPiece) * qint64(kSectorSize)));
    if (!markSectors(volume)) {
        // markSectors reports through the scripted dialogs, so their texts explain a missing
        // marker.
        m_failure = QStringLiteral("no marker: ") + dialogs.texts().join(u'\n');
        return false;
    }
    return true;
}

QString polkitRules(const QString &user, const QString &answer)
{
    // %1 is the user name and %2 the answer ("YES" gives polkit.Result.YES). The rule matches each
    // of the three udisks2 actions and its "-system" form.
    return QStringLiteral(R"(polkit.addRule(function(action, subject) {
    var card = ["open-device", "filesystem-mount", "modify-device"];
    for (var i = 0; i < card.length; ++i) {
        var id = "org.freedesktop.udisks2." + card[i];
        if (subject.user == "%1" && (action.id == id || action.id == id + "-system"))
            return polkit.Result.%2;
    }
});
)")
        .arg(user, answer);
}

} // namespace th::test
