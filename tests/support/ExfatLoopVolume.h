#pragma once

#include "LoopDevice.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace th::test {

// A real exFAT volume for card tests: an image file on a loop device,
// formatted with mkfs.exfat and mounted with exfat-fuse. Whatever was set up
// is unmounted and detached again on destruction, also after a failed step.
// skipReason() says why it is not ready (not root, tools missing).
class ExfatLoopVolume
{
public:
    explicit ExfatLoopVolume(qint64 imageBytes = qint64(64) << 20);
    ~ExfatLoopVolume();
    ExfatLoopVolume(const ExfatLoopVolume &) = delete;
    ExfatLoopVolume &operator=(const ExfatLoopVolume &) = delete;

    // Empty when the volume is mounted and ready.
    const QString &skipReason() const { return m_skipReason; }
    QString device() const { return m_loop ? m_loop->device() : QString(); }
    QString mountPoint() const { return m_dir.filePath(QStringLiteral("mnt")); }

    // Unmounts early (for a check of the bare device, or a card pulled out); true when done.
    bool unmount();
    // Mounts the volume again at the same place; true when mounted.
    bool mount(QString *output = nullptr);
    // Takes the card out under a program that is using it: the volume's file
    // system process ends at once, so every further operation on the mount
    // fails, as with a card pulled from its reader. What reached the device
    // before stays; unmount() and mount() bring the card back. True when done.
    bool pull();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LoopDevice> m_loop; // detached after the unmount in the destructor
    bool m_mounted = false;
    QString m_skipReason;
};

} // namespace th::test
