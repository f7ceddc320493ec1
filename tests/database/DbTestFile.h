/*
 * Shared helpers for the database tests: a sample registration, header and readings whose fields
 * are all known, raw file access for comparing and cutting bytes, and a fixture. The fixture gives
 * each test a temporary folder and the path of one database file in it, but leaves creating the
 * file to createFile. Tests that need a missing or hand-made file simply do not call it.
 */
#pragma once

#include "database/DbFile.h"
#include "database/DbHeaderText.h"
#include "database/DbRegistration.h"
#include "database/MinuteRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace th::test {

// A registration as a transfer would make it for a sample instrument.
inline DbRegistration sampleRegistration()
{
    // Nine fields in header line order; the Cyrillic fields exercise the Windows-1251 conversion.
    return {QStringLiteral("TH-01_____001234"), QStringLiteral("15/03/2019"),       QStringLiteral("Склад №2"),
            QStringLiteral("ООО \"Ромашка\""),  QStringLiteral("Иванов И.И."),      QStringLiteral("SI-7______000042"),
            QStringLiteral("01/02/2019"),       QStringLiteral("SE-9______000077"), QStringLiteral("02/02/2019")};
}

inline DbFileHeader sampleHeader(DeviceMinute productionMinute)
{
    // Header text from the sample registration, the given production minute and a last write time
    // of 0.0.
    return {DbHeaderText::compose(DbHeaderText::linesOf(sampleRegistration())), productionMinute, 0.0};
}

// A reading whose fields all derive from its minute, so misplaced records show.
inline MinuteRecord readingAt(DeviceMinute minute)
{
    MinuteRecord r;
    r.minute = minute;
    // Each field uses its own modulus or offset, so records at neighbouring minutes differ in
    // several fields.
    r.rangeWord = static_cast<std::uint16_t>(0x1234 + minute % 7);
    r.Rh_ext = static_cast<std::int16_t>(minute % 1024);
    r.T_ext = static_cast<std::int16_t>(minute % 2048);
    r.Rh_int = static_cast<std::int16_t>((minute + 1) % 1024);
    r.T_Int = static_cast<std::int16_t>((minute + 2) % 2048);
    r.rangeChecking = static_cast<std::uint8_t>(minute % 2);
    return r;
}

// Both sensors' readings in tenths under a range word, range checking on
// unless told otherwise.
inline MinuteRecord sensorsReading(DeviceMinute minute, std::uint16_t ranges, int tInt, int rhInt, int tExt, int rhExt,
                                   bool checking = true)
{
    MinuteRecord r;
    r.minute = minute;
    r.rangeWord = ranges;
    r.T_Int = static_cast<std::int16_t>(tInt);
    r.Rh_int = static_cast<std::int16_t>(rhInt);
    r.T_ext = static_cast<std::int16_t>(tExt);
    r.Rh_ext = static_cast<std::int16_t>(rhExt);
    r.rangeChecking = checking ? 1 : 0;
    return r;
}

inline std::vector<MinuteRecord> readingsFrom(DeviceMinute first, int count)
{
    std::vector<MinuteRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(readingAt(first + static_cast<DeviceMinute>(i)));
    return records;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

inline void putFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate lets shorter content replace a longer file, which the tests use to cut files short.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every name in a folder, hidden ones too, sorted.
inline QStringList folderEntries(const QString &folder)
{
    // Hidden and System are included so dot files and leftovers show up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A temporary data folder holding one new database file.
class DbFileTestBase : public ::testing::Test
{
protected:
    static constexpr DeviceMinute kProduction = 1500 * 1440; // 09.02.2019 00:00

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Only the path is set here; no file exists until createFile runs.
        path = folder.filePath(QStringLiteral("TH-01_____001234.THD"));
    }

    DbFile createFile(DeviceMinute productionMinute = kProduction)
    {
        // create throws if the file already exists, so a test calls this once per path unless it
        // removes the file first.
        DbFile file(path);
        file.create(sampleHeader(productionMinute));
        return file;
    }

    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir folder;
    QString path;
};

} // namespace th::test
