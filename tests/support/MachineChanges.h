#pragma once

#include <QString>
#include <QStringList>

namespace th::test {

// What a test fixture changes on the machine outside its temporary folder:
// daemons it starts, loop devices, folders and links it makes. Each change is
// written to a record file before it is made; undo() takes them back (loop
// devices unmounted and detached, daemons stopped, folders and links removed)
// and deletes the record. A run that died before undoing leaves its record,
// and the next fixture undoes it first, so nothing stays for good. The record
// is shared by every fixture of the machine: only the one that holds the
// machine (see UDisksDaemons) takes it over with undoLeftovers() and may undo.
class MachineChanges
{
public:
    explicit MachineChanges(QString recordPath);
    ~MachineChanges();
    MachineChanges(const MachineChanges &) = delete;
    MachineChanges &operator=(const MachineChanges &) = delete;

    // Takes back what an earlier run recorded and did not undo; from then on
    // the record is this object's, and undone when it goes.
    void undoLeftovers();

    // A process to stop when nothing else has stopped it.
    void daemon(qint64 pid);
    // A loop device showing an image: whatever is mounted from it is unmounted,
    // then it is detached (unless it shows another image by then).
    void loopDevice(const QString &device, const QString &image);
    // A folder that did not exist: removed with everything in it.
    void createdTree(const QString &path);
    // A symbolic link that did not exist.
    void createdLink(const QString &path);
    // A folder in which others may make folders (/media/<user>/<label>): the
    // empty folders made in it are removed. Made itself when it is missing.
    void watchedFolder(const QString &path);

    void undo();

private:
    void append(const QString &kind, const QString &value);
    static void undoRecord(const QStringList &lines);

    QString m_recordPath;
    bool m_owned = false;
};

} // namespace th::test
