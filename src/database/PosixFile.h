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
        // Creates the file; fails when it already exists.
        CreateNew,
    };

    PosixFile(QString path, Mode mode);
    ~PosixFile() override;
    PosixFile(const PosixFile &) = delete;
    PosixFile &operator=(const PosixFile &) = delete;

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
    // Flushes the folder holding path, so a new file's name is on disk too.
    static void syncFolderOf(const QString &path);
    // Removes the file (used to undo a creation that failed half-way).
    static void removeQuietly(const QString &path);

    [[noreturn]] void fail(const QString &whatFailed, int error) const;
    // The file is shorter than its fixed fields: it is damaged.
    [[noreturn]] void failTooShort() const;

private:
    QString m_path;
    int m_fd = -1;
};

// A short Russian text for a system error number.
QString systemErrorText(int error);

} // namespace th
