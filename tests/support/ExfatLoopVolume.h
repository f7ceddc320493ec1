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

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LoopDevice> m_loop; // detached after the unmount in the destructor
    bool m_mounted = false;
    QString m_skipReason;
};

} // namespace th::test
