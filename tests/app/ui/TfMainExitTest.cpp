/*
 * Check what the main window writes to its settings file at exit and what it reads back at the
 * next start. Each test runs the window through the fixture's start and end calls, then parses the
 * written text with SettingsContent and compares it with kValueKeys and the four place keys
 * geometryKeys builds for a window. Settings can be seeded beforehand with writeSettings, so tests
 * cover restoring edited values, the size rule for secondary windows and the default that replaces
 * a missing data folder. The last tests cover a settings path that cannot be written and the files
 * removed at exit.
 */
#include "MainWindowFixture.h"

#include "card/ui/TfFormat.h"
#include "common/TimeBase.h"
#include "database/ui/TfNewTH.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace th::test {
namespace {

using TfMainExitTest = MainWindowFixture;

// Key and value lines of section "General" and the names of all sections.
struct SettingsContent
{
    // Lines starting with '[' are section headers and are kept whole. Any other line splits at its
    // first '=', so a value may itself contain '='. A line with no '=', or with '=' as its first
    // character, is ignored. Keys from every section go into the one map, and a repeated key keeps
    // its last value.
    explicit SettingsContent(const QString &text)
    {
        for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith('['))
                sections << line;
            else if (const qsizetype eq = line.indexOf('='); eq > 0)
                values.insert(line.left(eq), line.mid(eq + 1));
        }
    }

    QStringList sections;
    QMap<QString, QString> values;
};

// Creates or empties the file at path. A failed open fails the test and returns from this helper
// only. The file closes when the object goes out of scope.
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The value keys every exit must write. Window places are added for each window with geometryKeys.
const QStringList kValueKeys = {
    "eTHLocation.text",
    "eCompany.text",
    "eRespPerson.text",
    "eDataDir.text",
    "ePdfDir.text",
    "eARPath.text",
    "seSize.Value",
    "sePage.Value",
    "seLastDays.Value",
    "seStartPageNum.Value",
    "rgSensor.ItemIndex",
    "cbHumOn.checked",
    "cbManyWindows.checked",
    "cbCloseGraphs.checked",
    "cbDelFiles.checked",
    "cbExcelFormat.checked",
    "GraphDate",
    "FirstDate",
    "LastDate",
    "eTHLocationN.text",
    "eCompanyN.text",
    "eRespPersonN.text",
};
// fMain comes first so the kept-places test can leave it out with mid(1).
const QStringList kWindows = {"fMain", "fNewTH", "fSDMap", "fDetailedTable", "fFileStruct", "fFormat"};

// For "fMain" gives fMain.Top, fMain.Left, fMain.Height and fMain.Width, in that order. The
// kept-places test numbers them 100 to 103 in the same order.
QStringList geometryKeys(const QString &window)
{
    QStringList keys;
    for (const char *suffix : {".Top", ".Left", ".Height", ".Width"})
        keys << window + suffix;
    return keys;
}

TEST_F(TfMainExitTest, FirstExitWritesEveryValueAndThePlaceOfEveryWindowShown)
{
    startShown();
    endRun();

    const SettingsContent content(settingsText());
    // A first exit writes only the General section.
    EXPECT_EQ(content.sections, QStringList{"[General]"});
    const QStringList expected = kValueKeys + geometryKeys("fMain");
    for (const QString &key : expected)
        EXPECT_TRUE(content.values.contains(key)) << key.toStdString();
    // A window never opened has no place to keep: it opens centred on its first showing.
    for (const QString &key : content.values.keys())
        EXPECT_TRUE(expected.contains(key)) << "unexpected key " << key.toStdString();

    // Values a fresh start writes back unchanged. The three dates are stored as the numbers
    // dayNumber gives: GraphDate and LastDate from the fixture's today, FirstDate from 1 January
    // 2019.
    const QMap<QString, QString> designValues = {
        {"eTHLocation.text", ""},
        {"eDataDir.text", "Data"},
        {"ePdfDir.text", "tmpPdf"},
        {"seSize.Value", "50"},
        {"sePage.Value", "0"},
        {"seLastDays.Value", "7"},
        {"seStartPageNum.Value", "1"},
        {"rgSensor.ItemIndex", "0"},
        {"cbHumOn.checked", "1"},
        {"cbManyWindows.checked", "0"},
        {"cbCloseGraphs.checked", "1"},
        {"cbDelFiles.checked", "1"},
        {"cbExcelFormat.checked", "0"},
        {"GraphDate", QString::number(dayNumber(kNow.date()))},
        {"FirstDate", QString::number(dayNumber(QDate(2019, 1, 1)))},
        {"LastDate", QString::number(dayNumber(kNow.date()))},
        {"fMain.Width", QString::number(TfMain::kDesignSize.width())},
        {"fMain.Height", QString::number(TfMain::kDesignSize.height())},
    };
    for (auto it = designValues.begin(); it != designValues.end(); ++it)
        EXPECT_EQ(content.values.value(it.key()), it.value()) << it.key().toStdString();
}

TEST_F(TfMainExitTest, StoredPlacesOfWindowsNotOpenedAreKept)
{
    QString stored = "[General]\n";
    // Every window is seeded with Top=100, Left=101, Height=102 and Width=103.
    for (const QString &window : kWindows) {
        const QStringList keys = geometryKeys(window);
        for (int i = 0; i < keys.size(); ++i)
            stored += keys[i] + '=' + QString::number(100 + i) + '\n';
    }
    writeSettings(stored);
    startRun();
    endRun();

    const SettingsContent content(settingsText());
    // Every window but fMain was never opened in this run, so its four numbers must come back as
    // seeded.
    for (const QString &window : kWindows.mid(1)) {
        const QStringList keys = geometryKeys(window);
        for (int i = 0; i < keys.size(); ++i)
            EXPECT_EQ(content.values.value(keys[i]), QString::number(100 + i)) << keys[i].toStdString();
    }
    for (const QString &key : kValueKeys)
        EXPECT_TRUE(content.values.contains(key)) << key.toStdString();
}

TEST_F(TfMainExitTest, MainWindowStoresBeforeTheThreeDays)
{
    startShown();
    endRun();
    const QStringList lines = settingsText().split('\n', Qt::SkipEmptyParts);
    // Guards the indexing below: the file must have at least the four lines being checked.
    ASSERT_GE(lines.size(), 4);
    // The last four lines, in order, are fMain.Width and then the three dates.
    EXPECT_TRUE(lines[lines.size() - 4].startsWith("fMain.Width="));
    EXPECT_TRUE(lines[lines.size() - 3].startsWith("GraphDate="));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("FirstDate="));
    EXPECT_TRUE(lines[lines.size() - 1].startsWith("LastDate="));
}

TEST_F(TfMainExitTest, SecondStartRestoresEditedValues)
{
    // Nothing changes this box during the run, so its checked state at the second start shows a
    // seeded value survives a full round trip.
    writeSettings("[General]\ncbExcelFormat.checked=1\n");
    TfMain &first = startShown();
    hands::type(mainControl<QSpinBox>("seSize"), 75);
    openTab(kLogbooksTab);
    hands::type(mainControl<QSpinBox>("seLastDays"), 30);
    hands::type(mainControl<QSpinBox>("seStartPageNum"), 12);
    // Picks the second radio button, so the stored index is 1.
    click(mainControl<RadioGroup>("rgSensor")->findChildren<QRadioButton *>().at(1));
    // Each click flips the design value: cbHumOn goes from 1 to off, and cbManyWindows from 0 to
    // on. cbCloseGraphs below goes from 1 to off.
    click(mainControl<QCheckBox>("cbHumOn"));
    click(mainControl<QCheckBox>("cbManyWindows"));
    hands::type(mainControl<QDateEdit>("dpGraphDate"), QDate(2023, 5, 6));
    hands::type(mainControl<QDateEdit>("dtpFirstDay"), QDate(2023, 4, 1));
    hands::type(mainControl<QDateEdit>("dtpLastDay"), QDate(2023, 5, 31));
    hands::type(mainControl<QLineEdit>("eTHLocation"), "Склад №3");
    openTab(kSettingsTab);
    click(mainControl<QCheckBox>("cbCloseGraphs"));
    hands::type(mainControl<QLineEdit>("eARPath"), "/opt/viewer/bin/okular");
    // The window is moved just before exit, so the second start must restore (33, 44).
    first.move(33, 44);
    endRun();

    TfMain &second = startShown();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(mainControl<QSpinBox>("seSize")->value(), 75);
    EXPECT_EQ(mainControl<QSpinBox>("seLastDays")->value(), 30);
    EXPECT_EQ(mainControl<QSpinBox>("seStartPageNum")->value(), 12);
    EXPECT_EQ(mainControl<RadioGroup>("rgSensor")->itemIndex(), 1);
    EXPECT_FALSE(mainControl<QCheckBox>("cbHumOn")->isChecked());
    EXPECT_TRUE(mainControl<QCheckBox>("cbManyWindows")->isChecked());
    EXPECT_FALSE(mainControl<QCheckBox>("cbCloseGraphs")->isChecked());
    EXPECT_TRUE(mainControl<QCheckBox>("cbExcelFormat")->isChecked());
    // Kept although it does not exist.
    EXPECT_EQ(mainControl<QLineEdit>("eARPath")->text(), "/opt/viewer/bin/okular");
    // The tab open at exit, here the settings tab, is the tab shown at the next start.
    EXPECT_EQ(mainControl<QTabWidget>("PageControl1")->currentIndex(), kSettingsTab);
    EXPECT_EQ(mainControl<QDateEdit>("dpGraphDate")->date(), QDate(2023, 5, 6));
    EXPECT_EQ(mainControl<QDateEdit>("dtpLastDay")->date(), QDate(2023, 5, 31));
    // The first day comes back as 1 January 2019, not as the date typed before exit.
    EXPECT_EQ(mainControl<QDateEdit>("dtpFirstDay")->date(), QDate(2019, 1, 1));
    EXPECT_EQ(second.pos(), QPoint(33, 44));
    // The instrument details are cleared at every start.
    EXPECT_TRUE(mainControl<QLineEdit>("eTHLocation")->text().isEmpty());
}

TEST_F(TfMainExitTest, SecondaryWindowSizesFollowTheGeometryRule)
{
    writeSettings("[General]\nfFileStruct.Width=10\nfFileStruct.Height=20\nfFormat.Width=10\n"
                  "fNewTH.Height=900\n");
    startRun();
    // A stored size of 10 by 20 comes back as 50 by 50. fFormat, stored with only a width, and
    // fNewTH, stored with only a height, keep their design sizes.
    EXPECT_EQ(window("fFileStruct")->size(), QSize(50, 50));
    EXPECT_EQ(window("fFormat")->size(), TfFormat::kDesignSize);
    EXPECT_EQ(window("fNewTH")->size(), TfNewTH::kDesignSize);
}

TEST_F(TfMainExitTest, MissingDataFolderIsReplacedByTheDefault)
{
    // The PDF folder exists, so only the data folder is missing.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("tmpPdf")));
    writeSettings("[General]\neDataDir.text=Archive/gone\nePdfDir.text=tmpPdf\n");
    startRun();
    // The missing folder is replaced by "Data", and that folder is created.
    EXPECT_EQ(mainControl<QLineEdit>("eDataDir")->text(), "Data");
    EXPECT_TRUE(QDir(folder.filePath("Data")).exists());
    endRun();
    // The replacement is what the next exit writes.
    EXPECT_TRUE(settingsText().contains("\neDataDir.text=Data\n"));

    // An empty value falls back to "Data" the same way.
    writeSettings("[General]\neDataDir.text=\nePdfDir.text=tmpPdf\n");
    startRun();
    EXPECT_EQ(mainControl<QLineEdit>("eDataDir")->text(), "Data");
}

TEST_F(TfMainExitTest, SettingsFileThatCannotBeWrittenIsReportedAtExit)
{
    // A folder in place of the settings file: every read gives the design
    // value and every write fails.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    startRun();
    // Start-up messages are dropped, so only the messages raised at exit are checked.
    dialogs.messages.clear();
    endRun();
    ASSERT_FALSE(dialogs.messages.isEmpty());
    // Every exit message is an error, and each begins with the same text followed by the settings
    // path.
    for (const auto &message : dialogs.messages) {
        EXPECT_EQ(message.icon, MessageIcon::Error);
        EXPECT_TRUE(message.text.startsWith("Ошибка записи файла настроек " + settingsPath()))
            << message.text.toStdString();
    }
}

TEST_F(TfMainExitTest, ExitDeletesPreparationTempFiles)
{
    startRun();
    // log.txt and OK.txt must be gone after exit, while another .txt file in the same folder
    // stays.
    touch(folder.filePath("log.txt"));
    touch(folder.filePath("OK.txt"));
    touch(folder.filePath("keep.txt"));
    endRun();
    EXPECT_FALSE(QFile::exists(folder.filePath("log.txt")));
    EXPECT_FALSE(QFile::exists(folder.filePath("OK.txt")));
    EXPECT_TRUE(QFile::exists(folder.filePath("keep.txt")));
}

} // namespace
} // namespace th::test
