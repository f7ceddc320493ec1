// The settings model: typed values read from the settings file, and the file
// written back as the program found it.
#include "app/Settings.h"
#include "common/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace th {
namespace {

// Reads the whole file for a byte comparison; a file that cannot be opened gives an empty array,
// so a comparison with the expected bytes fails instead of throwing.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from this helper, so a test that calls it goes on to
// its own checks even after a failed open.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A settings file as version 1.28.2 of the program wrote it: window positions
// first, then the main window's controls, in the order it stored them.
const char kVersion1_28_2File[] = R"([General]
fSDMap.Top=0
fSDMap.Left=0
fSDMap.Height=620
fSDMap.Width=980
fFileStruct.Top=100
fFileStruct.Left=90
fFileStruct.Height=400
fFileStruct.Width=500
fDetailedTable.Top=0
fDetailedTable.Left=0
fDetailedTable.Height=560
fDetailedTable.Width=820
eTHLocationN.text=Цех 1, стеллаж "А"
eCompanyN.text=ООО «Ромашка»
eRespPersonN.text=Иванов И. И.
fNewTH.Top=80
fNewTH.Left=70
fNewTH.Height=260
fNewTH.Width=460
fFormat.Top=0
fFormat.Left=0
fFormat.Height=343
fFormat.Width=300
eTHLocation.text=Склад №3
eCompany.text=
eRespPerson.text=
rgSensor.ItemIndex=1
cbHumOn.checked=0
cbManyWindows.checked=1
seLastDays.Value=30
seStartPageNum.Value=12
seSize.Value=75
eDataDir.text=Data
ePdfDir.text=tmpPdf
eARPath.text=/usr/bin/okular
cbCloseGraphs.checked=0
cbDelFiles.checked=1
cbExcelFormat.checked=1
sePage.Value=2
fMain.Top=44
fMain.Left=33
fMain.Height=600
fMain.Width=860
GraphDate=45052
FirstDate=45017
LastDate=45077
)";

// Each test gets its own temporary folder, so no settings file carries over between tests; path()
// names a file there that does not exist until a test writes it.
class SettingsTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("thservice.ini")); }

    QTemporaryDir dir;
};

TEST_F(SettingsTest, FileOfVersion1_28_2IsWrittenBackByteForByte)
{
    const QByteArray bytes(kVersion1_28_2File);
    // An empty sample would let the byte-for-byte comparison below pass on an empty file, so the
    // test stops here.
    ASSERT_FALSE(bytes.isEmpty());
    writeBytes(path(), bytes);

    // The values are found by key name, not by position: THLocation gives "Склад №3" from
    // eTHLocation.text, while NewTHCompany comes from eCompanyN.text many lines earlier.
    Settings settings(path());
    EXPECT_EQ(settings.text(Setting::THLocation), QStringLiteral("Склад №3"));
    EXPECT_EQ(settings.text(Setting::NewTHCompany), QStringLiteral("ООО «Ромашка»"));
    EXPECT_EQ(settings.text(Setting::ViewerPath), QStringLiteral("/usr/bin/okular"));
    EXPECT_EQ(settings.integer(Setting::CardFileSize), 75);
    EXPECT_EQ(settings.integer(Setting::ActivePage), 2);
    EXPECT_EQ(settings.integer(Setting::Sensor), 1);
    EXPECT_FALSE(settings.flag(Setting::HumidityShown));
    EXPECT_TRUE(settings.flag(Setting::ExcelFormat));
    EXPECT_EQ(settings.dayNumber(Setting::GraphDate), 45052);
    EXPECT_EQ(settings.geometry(QStringLiteral("fNewTH")).left, 70);
    EXPECT_EQ(settings.geometry(QStringLiteral("fFileStruct")).width, 500);

    // Saving with nothing changed must give back the same bytes, including the key order, the
    // empty eCompany.text and eRespPerson.text values and the non-ASCII text; on failure the
    // file's actual text is printed.
    settings.save();
    EXPECT_TRUE(bytesOf(path()) == bytes) << bytesOf(path()).toStdString();
}

TEST_F(SettingsTest, NewFileHoldsEveryKeyInTheProgramsOrder)
{
    Settings settings(path());
    // A geometry for every stored window and all three days are set, so every key has a value and
    // save writes the full list.
    for (const QString &window : persistedWindows())
        settings.setGeometry(window, QRect(0, 0, 100, 50));
    settings.setDayNumber(Setting::GraphDate, 45366);
    settings.setDayNumber(Setting::FirstDate, 43466);
    settings.setDayNumber(Setting::LastDate, 45366);
    settings.save();

    QStringList keys;
    // Keeps the part before '=' of each key=value line, which skips the "[General]" header and the
    // empty piece after the last newline.
    for (const QByteArray &line : bytesOf(path()).split('\n')) {
        if (line.contains('='))
            keys << QString::fromUtf8(line.left(line.indexOf('=')));
    }
    QStringList expected;
    for (const SettingKey &key : settingKeys())
        expected << key.key;
    EXPECT_EQ(keys, expected);
    // 22 single keys plus Top, Left, Height and Width for each of six windows: the sample file
    // above has exactly these 22 other keys and six window prefixes, so 22 + 24 = 46.
    EXPECT_EQ(keys.size(), 22 + 6 * 4);
    // QRect(0, 0, 100, 50) gives a Top of 0, so the first key written is "fSDMap.Top=0".
    EXPECT_TRUE(bytesOf(path()).startsWith("[General]\nfSDMap.Top=0\n"));
    EXPECT_TRUE(bytesOf(path()).endsWith("GraphDate=45366\nFirstDate=43466\nLastDate=45366\n"));
}

TEST_F(SettingsTest, ValuesReadAsTheirTypeSays)
{
    const struct
    {
        const char *line;
        Setting setting;
        QVariant expected;
    } cases[] = {
        {"", Setting::DataDir, QStringLiteral("Data")},
        {"", Setting::PdfDir, QStringLiteral("TmpPdf")},
        {"", Setting::ViewerPath, QStringLiteral("xdg-open")},
        {"", Setting::CardFileSize, 50},
        {"", Setting::LastDays, 7},
        {"", Setting::HumidityShown, true},
        {"", Setting::ManyWindows, false},
        {"eDataDir.text=", Setting::DataDir, QString()},
        {"EDATADIR.TEXT=Архив, 2024", Setting::DataDir, QStringLiteral("Архив, 2024")},
        {"seSize.Value=0x1F", Setting::CardFileSize, 31},
        {"seSize.Value=abc", Setting::CardFileSize, 50},
        {"seSize.Value=0x", Setting::CardFileSize, 50},
        {"seSize.Value=150", Setting::CardFileSize, 150},
        {"cbManyWindows.checked=7", Setting::ManyWindows, true},
        {"cbManyWindows.checked=-1", Setting::ManyWindows, true},
        {"cbHumOn.checked=yes", Setting::HumidityShown, true},
        {"cbHumOn.checked=0", Setting::HumidityShown, false},
        {"rgSensor.ItemIndex=-1", Setting::Sensor, -1},
    };
    for (const auto &c : cases) {
        // An empty line leaves the key out of the file, so its case expects the default: "Data",
        // "TmpPdf", "xdg-open", 50, 7, true or false.
        writeBytes(path(), QByteArray("[General]\n") + c.line + '\n');
        const Settings settings(path());
        QVariant value;
        // The type of the expected QVariant picks the reader: Bool uses flag(), Int uses
        // integer(), and anything else uses text().
        switch (c.expected.typeId()) {
        case QMetaType::Bool:
            value = settings.flag(c.setting);
            break;
        case QMetaType::Int:
            value = settings.integer(c.setting);
            break;
        default:
            value = settings.text(c.setting);
        }
        // The cases show that key names ignore case, that an empty value stays empty rather than
        // turning into the default, that "0x1F" reads as 31 while "abc" and a bare "0x" fall back
        // to 50, and that any nonzero flag value, -1 included, reads as true.
        EXPECT_EQ(value, c.expected) << c.line;
    }
}

TEST_F(SettingsTest, DaysAndGeometryAreNoneUnlessStored)
{
    // A day number of 0 reads as none even though the key is stored, and a hex value is accepted.
    // Each geometry field is optional on its own: Top keeps -30, Left "x" gives none, and the
    // missing Width gives none.
    writeBytes(path(), "[General]\nGraphDate=0\nLastDate=0xAFC8\nfMain.Top=-30\nfMain.Left=x\n");
    const Settings settings(path());
    EXPECT_EQ(settings.dayNumber(Setting::GraphDate), std::nullopt);
    EXPECT_EQ(settings.dayNumber(Setting::LastDate), 0xAFC8);
    EXPECT_EQ(settings.dayNumber(Setting::FirstDate), std::nullopt);
    EXPECT_TRUE(settings.isStored(Setting::GraphDate));
    EXPECT_FALSE(settings.isStored(Setting::FirstDate));
    const StoredGeometry main = settings.geometry(QStringLiteral("fMain"));
    EXPECT_EQ(main.top, -30);
    EXPECT_EQ(main.left, std::nullopt);
    EXPECT_EQ(main.width, std::nullopt);
}

TEST_F(SettingsTest, OtherSectionsAndKeysStayAsTheyStand)
{
    // A comment line before the section, an unknown key and a second section all survive a save.
    // The stored flag 5 is written back as 1, and DataDir, which was missing, is added inside
    // [General].
    writeBytes(path(), "; kept\n[General]\nOwnKey=1\ncbDelFiles.checked=5\n[Other]\nx=y\n");
    Settings settings(path());
    settings.setText(Setting::DataDir, QStringLiteral("Архив"));
    settings.save();
    const QByteArray text = bytesOf(path());
    EXPECT_TRUE(text.startsWith("; kept\n[General]\nOwnKey=1\ncbDelFiles.checked=1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\neDataDir.text=Архив\n"));
    EXPECT_TRUE(text.endsWith("[Other]\nx=y\n")) << text.toStdString();
}

TEST_F(SettingsTest, UnwritableFileFailsWithItsName)
{
    // A folder stands where the file should be. Construction still succeeds because it is outside
    // the try, and only save() must throw an Error whose message names the path.
    ASSERT_TRUE(QDir().mkpath(path()));
    Settings settings(path());
    try {
        settings.save();
        FAIL() << "saved into a folder";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ошибка записи файла настроек ") + path()));
    }
}

} // namespace
} // namespace th
