#pragma once

#include "LoopDevice.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace th::test {

// A small ext2 file system on a loop device, mounted on a temporary folder:
// a real disk that a test can fill up or make read-only, which stops root too.
// Whatever was set up is unmounted and detached on destruction, also after a
// failed step. skipReason() says why it is not ready (not root, tools missing).
class LoopFileSystem
{
public:
    explicit LoopFileSystem(qint64 imageBytes = qint64(1) << 20);
    ~LoopFileSystem();
    LoopFileSystem(const LoopFileSystem &) = delete;
    LoopFileSystem &operator=(const LoopFileSystem &) = delete;

    // Empty when the file system is mounted and ready.
    const QString &skipReason() const { return m_skipReason; }
    QString path() const { return m_dir.filePath(QStringLiteral("mnt")); }
    QString filePath(const QString &name) const { return path() + QLatin1Char('/') + name; }

    // Mounts it again read-only or writable; true when done.
    bool setReadOnly(bool readOnly);
    // Takes every free block with a filler file; true when the disk is full.
    bool fill();
    // Removes the filler file again.
    bool freeSpace();

private:
    QString fillerPath() const { return filePath(QStringLiteral("filler")); }

    QTemporaryDir m_dir;
    std::unique_ptr<LoopDevice> m_loop; // detached after the unmount in the destructor
    bool m_mounted = false;
    QString m_skipReason;
};

} // namespace th::test
