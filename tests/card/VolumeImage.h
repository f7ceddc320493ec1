#pragma once

#include "card/DataFileHeaderProbe.h"
#include "common/ByteFields.h"
#include "card/MarkerSector.h"
#include "platform/DriveEntry.h"
#include "platform/SectorBuffer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace th::test {

// A card volume made of an image file, with a folder standing for its mounted
// file system: the image takes the raw sectors, the folder the data file.
class VolumeImage
{
public:
    explicit VolumeImage(std::uint32_t sectors = 256)
    {
        EXPECT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkdir(QStringLiteral("root"));
        QFile image(imagePath());
        EXPECT_TRUE(image.open(QIODevice::WriteOnly));
        EXPECT_TRUE(image.resize(qint64(sectorOffset(sectors))));
    }

    QString imagePath() const { return m_dir.filePath(QStringLiteral("volume.img")); }
    QString rootPath() const { return m_dir.filePath(QStringLiteral("root")); }
    QString dataFilePath() const { return QDir(rootPath()).filePath(data_file_header::kFileName); }

    DriveEntry entry() const { return {DriveEntry::Kind::Volume, rootPath(), imagePath(), 1u << 30, 3}; }
    DriveEntry folderEntry() const { return {DriveEntry::Kind::CardFolder, rootPath(), QString(), 1u << 30, 5}; }

    void writeSector(std::uint32_t sector, const SectorBuffer &data) const
    {
        QFile image(imagePath());
        ASSERT_TRUE(image.open(QIODevice::ReadWrite));
        ASSERT_TRUE(image.seek(qint64(sectorOffset(sector))));
        ASSERT_EQ(image.write(reinterpret_cast<const char *>(data.data()), kSectorSize), qint64(kSectorSize));
    }

    SectorBuffer readSector(std::uint32_t sector) const
    {
        SectorBuffer data{};
        QFile image(imagePath());
        EXPECT_TRUE(image.open(QIODevice::ReadOnly));
        EXPECT_TRUE(image.seek(qint64(sectorOffset(sector))));
        EXPECT_EQ(image.read(reinterpret_cast<char *>(data.data()), kSectorSize), qint64(kSectorSize));
        return data;
    }

    // The data file through the "file system": its header sector and `sectors` in all.
    void writeDataFile(const SectorBuffer &header, std::uint32_t sectors = 8) const
    {
        QFile file(dataFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes(qsizetype(sectorOffset(sectors)), '\0');
        std::memcpy(bytes.data(), header.data(), kSectorSize);
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A prepared card: data file header at `first` on the volume and in the
    // file, the marker naming it.
    void prepare(std::uint32_t first, std::uint32_t end, std::uint32_t lastUsed) const
    {
        writeSector(first, headerSector(lastUsed));
        writeDataFile(headerSector(lastUsed));
        writeSector(MarkerSector::kSector, MarkerSector{first, end}.encode());
    }

    static SectorBuffer headerSector(std::uint32_t lastUsed)
    {
        SectorBuffer sector{};
        std::memcpy(sector.data(), data_file_header::kHeaderText, data_file_header::kHeaderTextLength);
        putUint32(sector, data_file_header::kLastUsedSectorOffset, lastUsed);
        return sector;
    }

    // A data sector whose leading word is its time.
    static SectorBuffer timeSector(std::uint32_t time)
    {
        SectorBuffer sector{};
        putUint32(sector, 0, time);
        sector[4] = 0x5A;
        return sector;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace th::test
