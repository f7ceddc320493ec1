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

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SettingsTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("thservice.ini")); }

    QTemporaryDir dir;
};

TEST_F(SettingsTest, FileOfVersion1_28_2IsWrittenBackByteForByte)
{
    const QString original = QStringLiteral(THSERVICE_SOURCE_DIR "/tests/app/data/settings-v1.28.2.ini");
    const QByteArray bytes = bytesOf(original);
    ASSERT_FALSE(bytes.isEmpty());
    writeBytes(path(), bytes);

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

    settings.save();
    EXPECT_TRUE(bytesOf(path()) == bytes) << bytesOf(path()).toStdString();
}

TEST_F(SettingsTest, NewFileHoldsEveryKeyInTheProgramsOrder)
{
    Settings settings(path());
    for (const QString &window : persistedWindows())
        settings.setGeometry(window, QRect(0, 0, 100, 50));
    settings.setDayNumber(Setting::GraphDate, 45366);
    settings.setDayNumber(Setting::FirstDate, 43466);
    settings.setDayNumber(Setting::LastDate, 45366);
    settings.save();

    QStringList keys;
    for (const QByteArray &line : bytesOf(path()).split('\n')) {
        if (line.contains('='))
            keys << QString::fromUtf8(line.left(line.indexOf('=')));
    }
    QStringList expected;
    for (const SettingKey &key : settingKeys())
        expected << key.key;
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(keys.size(), 22 + 6 * 4);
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
        writeBytes(path(), QByteArray("[General]\n") + c.line + '\n');
        const Settings settings(path());
        QVariant value;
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
        EXPECT_EQ(value, c.expected) << c.line;
    }
}

TEST_F(SettingsTest, DaysAndGeometryAreNoneUnlessStored)
{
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
