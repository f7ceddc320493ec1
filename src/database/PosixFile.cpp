#include "database/PosixFile.h"

#include "common/Errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace th {

namespace {

constexpr mode_t kNewFileMode = 0644;

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

int openFlags(PosixFile::Mode mode)
{
    switch (mode) {
    case PosixFile::Mode::Read:
        return O_RDONLY | O_CLOEXEC;
    case PosixFile::Mode::ReadWrite:
        // A link could lead the write to any file, outside the data folder too.
        return O_RDWR | O_NOFOLLOW | O_CLOEXEC;
    case PosixFile::Mode::CreateNew:
        return O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC;
    }
    return O_RDONLY | O_CLOEXEC;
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
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

PosixFile::PosixFile(QString path, Mode mode)
    : m_path(std::move(path))
{
    do {
        m_fd = ::open(nativePath(m_path).constData(), openFlags(mode), kNewFileMode);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd >= 0)
        return;
    const int error = errno;
    if (mode == Mode::CreateNew && error == EEXIST)
        throw FileError(QStringLiteral("Файл базы данных %1 уже существует").arg(m_path));
    if (mode == Mode::ReadWrite && error == ELOOP) {
        throw FileError(QStringLiteral("Файл базы данных %1 является символической ссылкой: программа не пишет "
                                       "в файлы по ссылкам")
                            .arg(m_path));
    }
    fail(mode == Mode::CreateNew ? QStringLiteral("Не удалось создать файл базы данных")
                                 : QStringLiteral("Не удалось открыть файл базы данных"),
         error);
}

PosixFile::~PosixFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PosixFile::fail(const QString &whatFailed, int error) const
{
    throw FileError(QStringLiteral("%1 %2: %3").arg(whatFailed, m_path, systemErrorText(error)));
}

qint64 PosixFile::size() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        fail(QStringLiteral("Ошибка чтения файла базы данных"), errno);
    return st.st_size;
}

qint64 PosixFile::readAt(qint64 offset, char *data, qint64 size) const
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, data + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("Ошибка чтения файла базы данных"), errno);
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

QByteArray PosixFile::readAt(qint64 offset, qint64 size) const
{
    QByteArray bytes(size, Qt::Uninitialized);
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
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(m_fd, data + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("Ошибка записи в файл базы данных"), errno);
        }
        done += n;
    }
}

void PosixFile::extendTo(qint64 newSize)
{
    int result = 0;
    do {
        result = ::ftruncate(m_fd, newSize);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        fail(QStringLiteral("Ошибка записи в файл базы данных"), errno);
}

void PosixFile::sync()
{
    int result = 0;
    do {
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

void PosixFile::removeQuietly(const QString &path)
{
    ::unlink(nativePath(path).constData());
}

} // namespace th
