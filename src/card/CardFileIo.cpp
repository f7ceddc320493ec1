/*
 * Wraps the Qt device calls used on the card data file so that each failure becomes a FileError
 * naming the file. seekTo and readUpTo work on any QIODevice, while opening and flushing need a
 * QFile.
 */
#include "card/CardFileIo.h"

#include "card/CardFileLayout.h"
#include "common/Errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace th::cardfile {

QString deviceFileName(const QIODevice &device)
{
    // Only a file device with a name gives its path; a buffer falls back to the card data file's
    // name.
    if (const auto *file = qobject_cast<const QFileDevice *>(&device); file && !file->fileName().isEmpty())
        return file->fileName();
    return QString::fromLatin1(kFileName);
}

void openCardFile(QFile &file, QIODevice::OpenMode mode)
{
    if (file.open(mode))
        return;
    // A card taken out, or its volume unmounted, leaves the file's folder empty.
    const QString cause = QFileInfo::exists(file.fileName())
                              ? file.errorString()
                              : QStringLiteral("файл не найден: карта извлечена или её том не смонтирован");
    throw FileError(QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(file.fileName(), cause));
}

void seekTo(QIODevice &device, qint64 position)
{
    if (!device.seek(position)) {
        throw FileError(QStringLiteral("Не удалось перейти к позиции %1 в файле \"%2\": %3")
                            .arg(position)
                            .arg(deviceFileName(device), device.errorString()));
    }
}

QByteArray readUpTo(QIODevice &device, qint64 size)
{
    QByteArray data(size, Qt::Uninitialized);
    qint64 done = 0;
    // read may return fewer bytes than asked, so it repeats until the size is met; 0 means the
    // data ended, and the buffer is cut to what arrived.
    while (done < size) {
        const qint64 n = device.read(data.data() + done, size - done);
        if (n < 0) {
            throw FileError(
                QStringLiteral("Ошибка чтения файла \"%1\": %2").arg(deviceFileName(device), device.errorString()));
        }
        if (n == 0)
            break;
        done += n;
    }
    data.truncate(done);
    return data;
}

void flushToCard(QFile &file)
{
    // flush moves Qt's buffer to the system first; fsync then pushes the system's copy to the
    // card.
    if (!file.flush()) {
        throw FileError(QStringLiteral("Ошибка записи в файл \"%1\": %2").arg(file.fileName(), file.errorString()));
    }
    if (::fsync(file.handle()) != 0) {
        throw FileError(QStringLiteral("Ошибка записи в файл \"%1\": %2")
                            .arg(file.fileName(), QString::fromLocal8Bit(std::strerror(errno))));
    }
}

} // namespace th::cardfile
