#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;

// Checked access to a card data file on any device (a QFile, or a QBuffer in
// tests). Failures throw th::FileError with a Russian message naming the file.
namespace th::cardfile {

// The file's name for messages: the QFile's path, else the card data file's name.
QString deviceFileName(const QIODevice &device);
// Opens the file or throws FileError naming it (and saying so when it is not there).
void openCardFile(QFile &file, QIODevice::OpenMode mode);
// Moves to a byte position; FileError when the device refuses.
void seekTo(QIODevice &device, qint64 position);
// Up to size bytes; fewer only where the data ends. FileError when reading fails.
QByteArray readUpTo(QIODevice &device, qint64 size);
// Pushes what was written to the card itself (fsync); FileError when that fails.
void flushToCard(QFile &file);

} // namespace th::cardfile
