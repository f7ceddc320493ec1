#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace th {

// Creates the card data file of a preparation in pieces of 1 MiB, written in
// order from one buffer: the first piece starts with the file header text,
// every other byte is zero. Failures throw FileError naming the file; the
// file is closed when the writer goes.
class CardDataFileWriter
{
public:
    static constexpr std::int64_t kPieceBytes = 1 << 20;

    // Creates the file anew (an existing one is replaced) and holds it exclusively.
    explicit CardDataFileWriter(const QString &path);
    ~CardDataFileWriter();
    CardDataFileWriter(const CardDataFileWriter &) = delete;
    CardDataFileWriter &operator=(const CardDataFileWriter &) = delete;

    // Pieces for a share of the free bytes, in percent; at least one.
    static std::int64_t pieceCount(std::int64_t freeBytes, int percent);

    void writePiece();
    // Flushes the file to the device and closes it; its size.
    std::int64_t finish();

private:
    [[noreturn]] void fail(const QString &what, int error) const;

    QString m_path;
    int m_fd = -1;
    QByteArray m_piece;
    std::int64_t m_written = 0;
};

} // namespace th
