/*
 * Writes a new card data file through a raw descriptor. The constructor creates and locks the file
 * and puts the header text into the reusable piece buffer. writePiece is then called once per
 * piece, and finish syncs and closes the file, giving the bytes written.
 */
#include "card/CardDataFileWriter.h"

#include "card/CardFileLayout.h"
#include "common/Errors.h"
#include "platform/FullIo.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace th {

namespace {

constexpr int kPercentBase = 100;
constexpr mode_t kFileMode = 0644;

} // namespace

CardDataFileWriter::CardDataFileWriter(const QString &path)
    : m_path(path)
    , m_piece(kPieceBytes, '\0')
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
    if (m_fd < 0)
        fail(QStringLiteral("Не удалось создать файл"), errno);
    // Nobody else writes the file while it is being created.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        fail(QStringLiteral("Файл занят другой программой"), errno);
    std::memcpy(m_piece.data(), cardfile::kHeaderText, cardfile::kHeaderTextSize);
}

CardDataFileWriter::~CardDataFileWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::int64_t CardDataFileWriter::pieceCount(std::int64_t freeBytes, int percent)
{
    // For example, 500 MiB free at 50% gives 250 pieces; a share under one piece rounds down to 0
    // and becomes 1.
    const std::int64_t pieces = freeBytes * percent / (kPieceBytes * kPercentBase);
    return pieces > 0 ? pieces : 1;
}

void CardDataFileWriter::fail(const QString &what, int error) const
{
    throw FileError(QStringLiteral("%1 \"%2\": %3").arg(what, m_path, QString::fromLocal8Bit(std::strerror(error))));
}

void CardDataFileWriter::writePiece()
{
    const IoResult written = writeFully(m_fd, m_piece.constData(), kPieceBytes);
    if (written.error != 0)
        fail(QStringLiteral("Ошибка записи файла"), written.error);
    // After the first piece the header text is zeroed in the buffer, so only the file's first
    // bytes carry it.
    if (m_written == 0)
        std::memset(m_piece.data(), 0, cardfile::kHeaderTextSize);
    m_written += kPieceBytes;
}

std::int64_t CardDataFileWriter::finish()
{
    if (::fsync(m_fd) != 0)
        fail(QStringLiteral("Ошибка записи файла"), errno);
    const int fd = m_fd;
    // The descriptor is dropped before close, so the destructor does not close it again when close
    // fails.
    m_fd = -1;
    if (::close(fd) != 0)
        fail(QStringLiteral("Ошибка записи файла"), errno);
    return m_written;
}

} // namespace th
