#pragma once

#include "platform/DriveEntry.h"
#include "platform/RawVolume.h"
#include "platform/SectorBuffer.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace th {

class UserDialogs;

// The selected card as the main window holds it, and raw sector access to its
// volume. Each operation opens the volume, works and closes it again, so the
// card may be taken out between operations.
class CardVolume
{
public:
    explicit CardVolume(UserDialogs &dialogs);

    UserDialogs &dialogs() const { return m_dialogs; }

    // The drive list's current selection; nothing when no entry is selected.
    void setSelectedEntry(std::optional<DriveEntry> entry) { m_selected = std::move(entry); }
    const std::optional<DriveEntry> &selectedEntry() const { return m_selected; }
    // The entry last opened by openDiskDirectAccessHandle.
    const std::optional<DriveEntry> &driveEntry() const { return m_drive; }

    // Opens the selected entry's volume for reading and writing and remembers
    // the entry; reports nothing. A card folder opens its data file read-only.
    bool openDiskDirectAccessHandle();
    // Like openDiskDirectAccessHandle (without remembering the entry), after
    // closing a volume still open; tells the user when it cannot open.
    bool openSD();
    void closeVolume();
    bool isOpen() const { return hFile.isOpen(); }

    // What the user reads when the volume cannot be opened; names the device
    // when the reason is worth telling (no permission, write-protected card).
    static QString openFailureText(const QString &device, int error);
    // The reason alone, or nothing when the plain access error says enough.
    static std::optional<QString> openFailureReason(const QString &device, int error);
    // Why the last opening failed: a refusal by the system names the card itself.
    std::optional<QString> lastOpenFailureReason() const;

    // Keeps the selected entry's volume open until releaseVolume(), so that one
    // operation made of several steps (a preparation) asks for access once, before
    // it changes anything; every opening meanwhile uses the same access. Tells
    // the user and gives false when the volume cannot be opened.
    bool holdVolume();
    void releaseVolume() { m_held.close(); }

    // Sector transfers through `buffer`. On a failure the user is told, the
    // buffer keeps what it held and false is returned.
    bool readSector(std::uint32_t sector);
    bool writeSector(std::uint32_t sector);
    // The sector's first four bytes, little-endian: its time for the search of
    // the last recorded sector.
    std::uint32_t SectorTime(std::uint32_t sector);
    // Geometry of the open volume; nothing when the request fails.
    std::optional<VolumeGeometry> requestGeometry() const { return hFile.geometry(); }

    RawVolume hFile;
    SectorBuffer buffer{};
    std::optional<VolumeGeometry> DiskGeometry;
    // From the marker sector and the data file header, on selecting an initialised card.
    std::uint32_t fileFirstSector = 0;
    std::uint32_t fileLastSector = 0;
    std::uint32_t usedSectors = 0;
    // From the search of the last recorded sector.
    std::uint32_t firstFileSector = 0;
    std::uint32_t lastFileSector = 0;
    std::uint32_t lastRecordedSector = 0;
    // Data file pieces written by the latest preparation; the marker counts them.
    std::uint32_t recordedBlocks = 0;

private:
    bool openSelected();

    UserDialogs &m_dialogs;
    std::optional<DriveEntry> m_selected;
    std::optional<DriveEntry> m_drive;
    RawVolume m_held;
    int m_openError = 0;
    QString m_openRefusal;
};

} // namespace th
