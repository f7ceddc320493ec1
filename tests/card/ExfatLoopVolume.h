#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace th::test {

// A real exFAT volume for card tests: an image file attached to a free loop
// device, formatted with mkfs.exfat and mounted with exfat-fuse. Whatever was
// set up is unmounted and detached again on destruction, also after a failed
// step. Needs root and the tools; skipReason() says why it is not ready.
class ExfatLoopVolume
{
public:
    explicit ExfatLoopVolume(qint64 imageBytes = qint64(64) << 20);
    ~ExfatLoopVolume();
    ExfatLoopVolume(const ExfatLoopVolume &) = delete;
    ExfatLoopVolume &operator=(const ExfatLoopVolume &) = delete;

    // Empty when the volume is mounted and ready.
    const QString &skipReason() const { return m_skipReason; }
    const QString &device() const { return m_device; }
    QString mountPoint() const { return m_dir.filePath(QStringLiteral("mnt")); }

    // Unmounts early (for a check of the bare device); true when done.
    bool unmount();

    // Runs a program from an argument list; exit code, or -1 when it did not run.
    static int run(const QString &program, const QStringList &arguments, QString *output = nullptr);
    static QString findTool(const QString &name);

private:
    bool fail(const QString &reason);

    QTemporaryDir m_dir;
    QString m_device;
    bool m_mounted = false;
    QString m_skipReason;
};

} // namespace th::test
