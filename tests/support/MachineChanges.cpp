#include "MachineChanges.h"

#include "SystemTool.h"
#include "platform/MountInfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <csignal>

#include <sys/types.h>

namespace th::test {

namespace {

constexpr int kStopAttempts = 50;
constexpr int kStopPauseMs = 100;
const QString kDaemon = QStringLiteral("daemon");
const QString kLoop = QStringLiteral("loop");
const QString kTree = QStringLiteral("tree");
const QString kLink = QStringLiteral("link");
const QString kWatched = QStringLiteral("watched");
const QString kMadeHere = QStringLiteral("-");

// The start time of a running process (field 22 of /proc/<pid>/stat): a pid
// recorded with it is not mistaken for a later process that got the same
// number. Empty when the process has ended (a zombie has ended too).
QString startTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(stat.readAll());
    const QStringList fields = text.mid(text.lastIndexOf(u')') + 2).split(u' ');
    if (fields.value(0) == QStringLiteral("Z"))
        return {};
    return fields.value(19);
}

void stopProcess(qint64 pid, const QString &started)
{
    if (started.isEmpty() || startTime(pid) != started)
        return;
    ::kill(pid_t(pid), SIGTERM);
    for (int attempt = 0; attempt < kStopAttempts && startTime(pid) == started; ++attempt)
        QThread::msleep(kStopPauseMs);
    if (startTime(pid) == started)
        ::kill(pid_t(pid), SIGKILL);
}

QList<MountEntry> mounts()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseMountInfo(QString::fromUtf8(file.readAll()));
}

// Whether the loop device still shows the image: loop devices are shared, and
// one that shows another image now is someone else's.
bool attached(const QString &device, const QString &image)
{
    QFile backing(QStringLiteral("/sys/block/%1/loop/backing_file").arg(QFileInfo(device).fileName()));
    if (!backing.open(QIODevice::ReadOnly))
        return false;
    const QString file = QString::fromUtf8(backing.readAll()).trimmed();
    return file == image || file == image + QStringLiteral(" (deleted)");
}

void detachLoop(const QString &device, const QString &image)
{
    if (!attached(device, image))
        return;
    for (const MountEntry &mount : mounts()) {
        if (mount.source == device) {
            unmountPatiently(mount.mountPoint);
            QDir().rmdir(mount.mountPoint);
        }
    }
    // A daemon that probes the device just unmounted may hold it a moment longer.
    for (int attempt = 0; attempt < kStopAttempts && attached(device, image); ++attempt) {
        runTool(findTool(QStringLiteral("losetup")), {QStringLiteral("-d"), device});
        if (attached(device, image))
            QThread::msleep(kStopPauseMs);
    }
}

// The folders below a folder, as paths relative to it.
QStringList foldersBelow(const QString &path)
{
    QStringList folders;
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(path).relativeFilePath(it.next());
    return folders;
}

// Removes the empty folders below a folder that were not there before,
// deepest first, and the folder itself when the fixture made it. Files are
// never removed, and a folder still holding a mount is not empty.
void removeNewEmptyFolders(const QString &path, const QStringList &before, bool removeItself)
{
    QStringList folders = foldersBelow(path);
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : folders) {
        if (!before.contains(folder))
            QDir(path).rmdir(folder);
    }
    if (removeItself)
        QDir().rmdir(path);
}

} // namespace

MachineChanges::MachineChanges(QString recordPath)
    : m_recordPath(std::move(recordPath))
{
}

MachineChanges::~MachineChanges()
{
    undo();
}

void MachineChanges::append(const QString &kind, const QString &value)
{
    if (!m_owned)
        return;
    QFile record(m_recordPath);
    if (record.open(QIODevice::Append | QIODevice::Text)) {
        record.write((kind + u' ' + value + u'\n').toUtf8());
        record.flush();
    }
}

void MachineChanges::daemon(qint64 pid)
{
    append(kDaemon, QStringLiteral("%1 %2").arg(pid).arg(startTime(pid)));
}

void MachineChanges::loopDevice(const QString &device, const QString &image)
{
    append(kLoop, device + u'\t' + QFileInfo(image).canonicalFilePath());
}

void MachineChanges::createdTree(const QString &path)
{
    append(kTree, path);
}

void MachineChanges::createdLink(const QString &path)
{
    append(kLink, path);
}

void MachineChanges::watchedFolder(const QString &path)
{
    // The folders there now stay; a lone "-" marks a folder the fixture makes.
    const QStringList before = QDir(path).exists() ? foldersBelow(path) : QStringList{kMadeHere};
    append(kWatched, (QStringList{path} + before).join(u'\t'));
    QDir().mkpath(path);
}

void MachineChanges::undoRecord(const QStringList &lines)
{
    const auto valuesOf = [&](const QString &kind) {
        QStringList values;
        for (const QString &line : lines) {
            if (line.startsWith(kind + u' '))
                values << line.mid(kind.size() + 1);
        }
        return values;
    };
    // Mounts and loop devices first, while the daemons that made them still run.
    for (const QString &loop : valuesOf(kLoop))
        detachLoop(loop.section(u'\t', 0, 0), loop.section(u'\t', 1));
    QStringList daemons = valuesOf(kDaemon);
    std::reverse(daemons.begin(), daemons.end());
    for (const QString &daemon : daemons)
        stopProcess(daemon.section(u' ', 0, 0).toLongLong(), daemon.section(u' ', 1));
    for (const QString &link : valuesOf(kLink)) {
        if (QFileInfo(link).isSymLink())
            QFile::remove(link);
    }
    for (const QString &tree : valuesOf(kTree))
        QDir(tree).removeRecursively();
    for (const QString &watched : valuesOf(kWatched)) {
        const QStringList fields = watched.split(u'\t');
        const QStringList before = fields.mid(1);
        removeNewEmptyFolders(fields.first(), before, before == QStringList{kMadeHere});
    }
}

void MachineChanges::undoLeftovers()
{
    m_owned = true;
    QFile record(m_recordPath);
    if (!record.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = QString::fromUtf8(record.readAll()).split(u'\n', Qt::SkipEmptyParts);
    record.close();
    undoRecord(lines);
    QFile::remove(m_recordPath);
}

void MachineChanges::undo()
{
    if (m_owned)
        undoLeftovers();
}

} // namespace th::test
