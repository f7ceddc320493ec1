/*
 * Tests the settings-file reader and writer: parseIniInteger's decimal and hex forms, defaults
 * when the file is missing, creation of the file and its section on the first write,
 * case-insensitive key lookup, raw string values, rewriting a value without losing other sections,
 * the length cap on strings that are read, and a FileError when the folder is missing.
 */
#include "app/IniFile.h"
#include "common/Errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace th;

namespace {

// Writes the bytes as given, line endings included, to settings.ini in dir; the results of open
// and write are not checked.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

// Returns an empty array when the file cannot be opened.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST(IniFile, IntegerFormats)
{
    struct Case
    {
        const char *text;
        std::optional<int> value;
    };
    // Decimal with a sign, and hex with either "0x" or "0X"; a bare prefix, trailing letters, an
    // empty text or non-hex digits give no value.
    const Case cases[] = {
        {"42", 42},           {"-7", -7},
        {"0x1F", 31},         {"0X10", 16},
        {"0x", std::nullopt}, {"12abc", std::nullopt},
        {"", std::nullopt},   {"0xZZ", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseIniInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(IniFile, MissingFileGivesDefaultsAndFirstWriteCreatesSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.ini"));
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger(QStringLiteral("General"), QStringLiteral("seSize.Value"), 50), 50);
    EXPECT_EQ(ini.readString(QStringLiteral("General"), QStringLiteral("eDataDir.text"), QStringLiteral("Data")),
              QStringLiteral("Data"));
    ini.writeString(QStringLiteral("General"), QStringLiteral("eDataDir.text"), QStringLiteral("Архив"));
    ini.writeBool(QStringLiteral("General"), QStringLiteral("cbHumOn.checked"), true);
    // The first writes create the file with a [General] line, keys in the order written, LF
    // endings, UTF-8 text, and true stored as 1.
    EXPECT_EQ(readFile(path), QStringLiteral("[General]\neDataDir.text=Архив\ncbHumOn.checked=1\n").toUtf8());
}

TEST(IniFile, ReadsValuesAsTheyStandAndRewritesInPlace)
{
    QTemporaryDir dir;
    // The file mixes LF and CRLF endings and has another section and a blank line before General.
    const QString path = writeFile(dir, "[Other]\nx=1\n\n[General]\r\n"
                                        "eARPath.text=C:\\Program Files (x86)\\Reader, \"quoted\"\r\n"
                                        "cbDelFiles.checked=5\r\nGraphDate=45000\r\nbad=abc\r\n");
    IniFile ini(path);
    const QString general = QStringLiteral("General");
    // The key matches despite its different case, and the value comes back as stored, with
    // backslashes, comma and quotes kept.
    EXPECT_EQ(ini.readString(general, QStringLiteral("EARPATH.TEXT"), {}),
              QStringLiteral("C:\\Program Files (x86)\\Reader, \"quoted\""));
    // A stored 5 reads as true.
    EXPECT_TRUE(ini.readBool(general, QStringLiteral("cbDelFiles.checked"), false));
    EXPECT_EQ(ini.readReal(general, QStringLiteral("GraphDate"), 0), 45000.0);
    // A value that is not a number gives the default back.
    EXPECT_EQ(ini.readInteger(general, QStringLiteral("bad"), 9), 9);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Other"), QStringLiteral("x"), 0), 1);

    ini.writeInteger(general, QStringLiteral("GraphDate"), 45001);
    ini.writeReal(general, QStringLiteral("FirstDate"), 43466);
    // A new IniFile reads from disk, so this proves the writes reached the file and that section
    // Other survived them.
    IniFile reread(path);
    EXPECT_EQ(reread.readInteger(general, QStringLiteral("GraphDate"), 0), 45001);
    // 43466 written through writeReal is stored without a decimal part.
    EXPECT_EQ(reread.value(general, QStringLiteral("FirstDate")), QStringLiteral("43466"));
    EXPECT_EQ(reread.readInteger(QStringLiteral("Other"), QStringLiteral("x"), 0), 1);
}

TEST(IniFile, LongStringsAreCutOnRead)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("s.ini")));
    ini.writeString(QStringLiteral("General"), QStringLiteral("k"), QString(3000, QLatin1Char('x')));
    // The 3000-character value is read back cut to kMaxStringLength characters.
    EXPECT_EQ(ini.readString(QStringLiteral("General"), QStringLiteral("k"), {}).size(), IniFile::kMaxStringLength);
}

TEST(IniFile, WriteIntoMissingFolderFails)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("no/such/folder/s.ini")));
    // The folder is not created, so the write throws FileError.
    EXPECT_THROW(ini.writeInteger(QStringLiteral("General"), QStringLiteral("k"), 1), FileError);
}
