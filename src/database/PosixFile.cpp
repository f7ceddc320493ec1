/*
 * Wraps a POSIX descriptor for one database file, turning every failure into a FileError whose
 * Russian text comes from systemErrorText. The constructor opens the file for reading, opens it
 * read-write while refusing a symbolic link, or creates a new file beside the path under a random
 * temporary name. A new file follows a fixed order: construct it with NewBeside, write to it, sync
 * it, then publish. publish gives the file its real name without replacing an existing one. It
 * tries a hard link first, then renameat2 with RENAME_NOREPLACE, then an lstat check followed by a
 * plain rename. The destructor closes the descriptor and removes the temporary name when
 * m_openedPath still differs from m_path, that is, when publish never completed.
 */
#include "database/PosixFile.h"

#include "common/Errors.h"
#include "database/DbFileLayout.h"
#include "platform/FullIo.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace th {

namespace {

// The same mode is passed to every open; it only takes effect when O_CREAT creates the file.
constexpr mode_t kNewFileMode = 0644;
// Temporary names tried before giving up (each is taken only by a creation under way).
constexpr int kNewNameAttempts = 64;

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Retries while a signal interrupts open, so the errno left for the caller comes from a real
// failure.
int openRetrying(const QString &path, int flags)
{
    int fd = -1;
    do {
        fd = ::open(nativePath(path).constData(), flags, kNewFileMode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

QString temporaryNameOf(const QString &path)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The name is the path, the mark, then kNewFileMarkLetters letters drawn from the 62
    // characters; sizeof - 1 leaves out the terminating NUL.
    QString name = path + QLatin1String(dbfile::kNewFileMark);
    for (int i = 0; i < dbfile::kNewFileMarkLetters; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return name;
}

// The file system has no hard links (exFAT, FAT and some FUSE file systems).
bool noHardLinks(int error)
{
    // publish takes these link errors to mean the file system lacks hard links, and falls back to
    // renaming.
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

} // namespace

QString systemErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("нет доступа");
    case ENOENT:
        return QStringLiteral("файл или папка не найдены");
    case ENOSPC:
        return QStringLiteral("нет места на диске");
    case EDQUOT:
        return QStringLiteral("превышена дисковая квота");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case EFBIG:
        return QStringLiteral("файл превысил допустимый размер");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    default:
        // Any other error uses the C library's text, decoded as local 8-bit.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

PosixFile::PosixFile(QString path, Mode mode)
    : m_path(std::move(path))
    , m_openedPath(m_path)
{
    if (mode == Mode::NewBeside) {
        createBeside();
        return;
    }
    // A link could lead a write to any file, outside the data folder too.
    m_fd = openRetrying(m_path, (mode == Mode::Read ? O_RDONLY : O_RDWR | O_NOFOLLOW) | O_CLOEXEC);
    if (m_fd >= 0)
        return;
    // errno is checked straight after open, before any other call can change it.
    if (mode == Mode::ReadWrite && errno == ELOOP) {
        throw FileError(QStringLiteral("Файл базы данных %1 является символической ссылкой: программа не пишет "
                                       "в файлы по ссылкам")
                            .arg(m_path));
    }
    fail(QStringLiteral("Не удалось открыть файл базы данных"), errno);
}

void PosixFile::createBeside()
{
    for (int attempt = 0; attempt < kNewNameAttempts; ++attempt) {
        m_openedPath = temporaryNameOf(m_path);
        m_fd = openRetrying(m_openedPath, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC);
        if (m_fd >= 0)
            return;
        // Only a name collision is worth another attempt; any other error stops the loop.
        if (errno != EEXIST)
            break;
    }
    // errno is saved before the assignments below. m_openedPath is reset so the destructor does
    // not unlink a name that was never created.
    const int error = errno;
    m_openedPath = m_path;
    fail(QStringLiteral("Не удалось создать файл базы данных"), error);
}

PosixFile::~PosixFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Removes a new file that never reached publish, for example after a write failure threw.
    if (m_openedPath != m_path)
        removeQuietly(m_openedPath);
}

void PosixFile::failExists() const
{
    throw FileError(QStringLiteral("Файл базы данных %1 уже существует").arg(m_path));
}

void PosixFile::publish()
{
    const QByteArray from = nativePath(m_openedPath);
    const QByteArray to = nativePath(m_path);
    // link fails with EEXIST when the target exists, so an existing database file is never
    // replaced.
    if (::link(from.constData(), to.constData()) == 0) {
        syncFolderOf(m_path);
        // A temporary name that a crash leaves here is removed at the next start (DbFolder).
        ::unlink(from.constData());
    } else if (errno == EEXIST) {
        failExists();
    } else if (noHardLinks(errno)) {
        renameWithoutReplacing(from, to);
        syncFolderOf(m_path);
    } else {
        fail(QStringLiteral("Не удалось создать файл базы данных"), errno);
    }
    // Reached only on success, because every failure throws. From here on the destructor keeps the
    // file.
    m_openedPath = m_path;
}

void PosixFile::renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the rename.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return;
    if (errno == EEXIST)
        failExists();
    // These three errors mean the flag or the call itself is unsupported, so the code falls
    // through to the check-then-rename path.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        fail(QStringLiteral("Не удалось создать файл базы данных"), errno);
    // Neither hard links nor a rename that refuses to replace (FUSE exFAT): the
    // file still appears only whole, but a creation of the same file racing
    // in the same instant could be replaced by this one.
    struct stat existing = {};
    // lstat counts even a dangling symbolic link at the target as an existing file.
    if (::lstat(to.constData(), &existing) == 0)
        failExists();
    if (::rename(from.constData(), to.constData()) != 0)
        fail(QStringLiteral("Не удалось создать файл базы данных"), errno);
}

void PosixFile::fail(const QString &whatFailed, int error) const
{
    // Example message layout: "<what failed> <path>: <reason>".
    throw FileError(QStringLiteral("%1 %2: %3").arg(whatFailed, m_path, systemErrorText(error)));
}

qint64 PosixFile::size() const
{
    struct stat st = {};
    if (::fstat(m_fd, &st) != 0)
        fail(QStringLiteral("Ошибка чтения файла базы данных"), errno);
    return st.st_size;
}

qint64 PosixFile::readAt(qint64 offset, char *data, qint64 size) const
{
    const IoResult read = preadFully(m_fd, data, size, offset);
    if (read.error != 0)
        fail(QStringLiteral("Ошибка чтения файла базы данных"), read.error);
    return read.done;
}

QByteArray PosixFile::readAt(qint64 offset, qint64 size) const
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Shrinks the buffer to the bytes actually read, which is fewer only at the end of the file.
    bytes.truncate(readAt(offset, bytes.data(), size));
    return bytes;
}

QByteArray PosixFile::readExactly(qint64 offset, qint64 size) const
{
    QByteArray bytes = readAt(offset, size);
    if (bytes.size() != size)
        failTooShort();
    return bytes;
}

void PosixFile::failTooShort() const
{
    throw FileError(QStringLiteral("Файл базы данных %1 повреждён: он короче заголовка").arg(m_path));
}

void PosixFile::writeAt(qint64 offset, const char *data, qint64 size)
{
    const IoResult written = pwriteFully(m_fd, data, size, offset);
    if (written.error != 0)
        fail(QStringLiteral("Ошибка записи в файл базы данных"), written.error);
}

void PosixFile::extendTo(qint64 newSize)
{
    int result = 0;
    do {
        // ftruncate fills the added bytes with zeros; it is retried while a signal interrupts it.
        result = ::ftruncate(m_fd, newSize);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        fail(QStringLiteral("Ошибка записи в файл базы данных"), errno);
}

void PosixFile::sync()
{
    int result = 0;
    do {
        // fsync is retried on EINTR, so only a real flush failure throws.
        result = ::fsync(m_fd);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        fail(QStringLiteral("Ошибка записи в файл базы данных"), errno);
}

void PosixFile::syncFolderOf(const QString &path)
{
    const QByteArray folder = nativePath(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // the file itself is on disk; a folder that cannot be opened is not worth failing for
    ::fsync(fd);
    ::close(fd);
}

// The result of unlink is ignored, so a name that is already gone causes no error.
void PosixFile::removeQuietly(const QString &path)
{
    ::unlink(nativePath(path).constData());
}

} // namespace th
