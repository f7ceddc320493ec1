#pragma once

#include "database/PositionalWriter.h"

#include <QByteArray>
#include <QString>

namespace th {

// A database file opened for the length of one operation: positioned reads
// and writes straight to the descriptor (no stream buffer), an explicit flush
// to disk, and FileError with a Russian message naming the file on any failure.
class PosixFile : public PositionalWriter
{
public:
    enum class Mode {
        Read,
        // Refuses a symbolic link.
        ReadWrite,
        // A new file beside path, under a temporary name that no listing of
        // database files shows (path + kNewFileMark + 6 characters); publish()
        // gives it path. One that is never published is removed at the end.
        NewBeside,
    };

    PosixFile(QString path, Mode mode);
    ~PosixFile() override;
    PosixFile(const PosixFile &) = delete;
    PosixFile &operator=(const PosixFile &) = delete;

    // The database file's path, which messages name (also while a new file
    // still has its temporary name).
    const QString &path() const { return m_path; }
    // The open descriptor, for record locks (DbFileLock).
    int descriptor() const { return m_fd; }
    qint64 size() const;

    // Reads up to size bytes at offset; fewer only at the end of the file.
    qint64 readAt(qint64 offset, char *data, qint64 size) const;
    QByteArray readAt(qint64 offset, qint64 size) const;
    // Reads exactly size bytes or throws (the file is too short: it is damaged).
    QByteArray readExactly(qint64 offset, qint64 size) const;

    void writeAt(qint64 offset, const char *data, qint64 size) override;
    // Extends the file with zero bytes up to newSize.
    void extendTo(qint64 newSize);
    // Flushes written data to disk.
    void sync();
    // Gives a new file (Mode::NewBeside) its path, only when no file has that
    // path: a hard link, which fails on an existing name on every file system
    // that has hard links (network shares too), else a rename that does not
    // replace. Then flushes the folder, so the name is on disk, and removes
    // the temporary name. Written data must be flushed first: the file
    // appears under its path only whole.
    void publish();
    // Flushes the folder holding path, so a new file's name is on disk too.
    static void syncFolderOf(const QString &path);
    static void removeQuietly(const QString &path);

    [[noreturn]] void fail(const QString &whatFailed, int error) const;
    // The file is shorter than its fixed fields: it is damaged.
    [[noreturn]] void failTooShort() const;

private:
    void createBeside();
    // A rename that never replaces an existing file, for file systems without hard links.
    void renameWithoutReplacing(const QByteArray &from, const QByteArray &to);
    [[noreturn]] void failExists() const;

    QString m_path;
    // The name the file has on disk: m_path, or the temporary name of a new file.
    QString m_openedPath;
    int m_fd = -1;
};

// A short Russian text for a system error number.
QString systemErrorText(int error);

} // namespace th
