/*
 * Opens the selected drive entry into hFile, tells the user through the dialogs when that fails,
 * and moves whole sectors between hFile and buffer. openSelected is the only opening path. It
 * duplicates the held access when its path is the entry's device, otherwise opens the raw volume
 * read-write, or the data file read-only for a folder entry. It records the error and refusal that
 * lastOpenFailureReason later turns into text. Sector transfers need an open hFile.
 */
#include "card/CardVolume.h"
#include "common/ByteFields.h"

#include "card/DataFileHeaderProbe.h"
#include "common/UserDialogs.h"
#include "platform/CardAccess.h"

#include <cerrno>

namespace th {

namespace {

const QString kAccessError = QStringLiteral("Ошибка доступа к устройству");
const QString kReadError = QStringLiteral("Ошибка чтения");
const QString kWriteError = QStringLiteral("Ошибка записи");

QString accessErrorText(const std::optional<QString> &reason)
{
    return reason ? kAccessError + u'\n' + *reason : kAccessError;
}

} // namespace

CardVolume::CardVolume(UserDialogs &dialogs)
    : m_dialogs(dialogs)
{
}

bool CardVolume::openSelected()
{
    // Precondition: m_selected holds a value; both callers check that first.
    const DriveEntry &entry = *m_selected;
    // A held volume for the same device is duplicated, not reopened, so a multi-step operation
    // asks the system for access once.
    if (m_held.isOpen() && m_held.path() == entry.device)
        hFile = m_held.duplicate();
    else if (entry.hasRawVolume())
        hFile = card_access::openVolume(entry.device, RawVolume::Mode::ReadWrite);
    else
        hFile = RawVolume::open(data_file_header::dataFilePath(entry), RawVolume::Mode::ReadOnly);
    // Stored on success too, so lastOpenFailureReason always describes the latest attempt.
    m_openError = hFile.openError();
    m_openRefusal = hFile.refusal();
    return hFile.isOpen();
}

bool CardVolume::openDiskDirectAccessHandle()
{
    if (!m_selected)
        return false;
    // Remembered before opening, so driveEntry names the entry even when the opening fails.
    m_drive = m_selected;
    return openSelected();
}

bool CardVolume::openSD()
{
    // Closed first, so a failed opening leaves no earlier volume open.
    closeVolume();
    if (!m_selected)
        return false;
    if (openSelected())
        return true;
    m_dialogs.error(accessErrorText(lastOpenFailureReason()));
    return false;
}

bool CardVolume::holdVolume()
{
    // Closing the old hold first means openSelected cannot duplicate it and opens the device
    // afresh.
    m_held.close();
    if (!openSD())
        return false;
    m_held = std::move(hFile);
    return true;
}

std::optional<QString> CardVolume::lastOpenFailureReason() const
{
    // A refusal text takes precedence over the errno.
    if (!m_openRefusal.isEmpty())
        return m_openRefusal;
    if (!m_selected)
        return std::nullopt;
    // A raw volume is named by its device path, a folder entry by its root.
    return openFailureReason(m_selected->hasRawVolume() ? m_selected->device : m_selected->root, m_openError);
}

void CardVolume::closeVolume()
{
    hFile.close();
}

std::optional<QString> CardVolume::openFailureReason(const QString &device, int error)
{
    // Only EACCES, EPERM and EROFS give a reason; any other errno gives nothing, and the plain
    // access error is shown.
    if (error == EACCES || error == EPERM)
        return QStringLiteral("Нет прав на чтение и запись устройства %1: без службы UDisks2 "
                              "(пакет udisks2) прямой доступ к карте есть только у администратора.")
            .arg(device);
    if (error == EROFS)
        return QStringLiteral("Устройство %1 защищено от записи.").arg(device);
    return std::nullopt;
}

QString CardVolume::openFailureText(const QString &device, int error)
{
    return accessErrorText(openFailureReason(device, error));
}

bool CardVolume::readSector(std::uint32_t sector)
{
    if (!hFile.isOpen()) {
        m_dialogs.error(kAccessError);
        return false;
    }
    if (!hFile.readSector(sector, buffer)) {
        m_dialogs.error(kReadError);
        return false;
    }
    return true;
}

bool CardVolume::writeSector(std::uint32_t sector)
{
    if (!hFile.isOpen()) {
        m_dialogs.error(kAccessError);
        return false;
    }
    if (!hFile.writeSector(sector, buffer)) {
        m_dialogs.error(kWriteError);
        return false;
    }
    return true;
}

std::uint32_t CardVolume::SectorTime(std::uint32_t sector)
{
    readSector(sector);
    // The first four bytes of buffer, as readSector left them.
    return uint32At(buffer, 0);
}

} // namespace th
