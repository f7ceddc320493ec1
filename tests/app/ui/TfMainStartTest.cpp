/*
 * These tests check the main window's start: what a first start creates and shows, how stored
 * settings for dates, the active page and the window geometry are read, and which existing folders
 * skip the viewer search. They also cover the designed control states, the one-time list fill at
 * the first idle moment, and closing. Each test writes the settings file, or leaves it absent,
 * before startRun. Tests that loop call endRun between starts so that every start reads the file
 * just written.
 */
#include "MainWindowFixture.h"

#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbTestFile.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>

namespace th::test {
namespace {

// These helpers read a control of the main window by its object name.
struct TfMainStartTest : MainWindowFixture
{
    static QString text(const char *name) { return mainControl<QLineEdit>(name)->text(); }
    static QDate date(const char *name) { return mainControl<QDateEdit>(name)->date(); }
    static bool checked(const char *name) { return mainControl<QCheckBox>(name)->isChecked(); }
    static int value(const char *name) { return mainControl<QSpinBox>(name)->value(); }
};

// The shell header and the owner-execute bit make the file count as a program found on PATH; what
// it would do when run does not matter.
void makeExecutable(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(TfMainStartTest, FirstStartCreatesFoldersAndShowsDesignValues)
{
    // No settings file exists, so this is a first start.
    ASSERT_FALSE(QFile::exists(settingsPath()));
    TfMain &main = startRun();

    EXPECT_TRUE(QDir(folder.filePath("Data")).exists());
    EXPECT_TRUE(QDir(folder.filePath("tmpPdf")).exists());
    EXPECT_EQ(text("eDataDir"), "Data");
    EXPECT_EQ(text("ePdfDir"), "tmpPdf");
    EXPECT_EQ(mainControl<QTabWidget>("PageControl1")->currentIndex(), 0);
    EXPECT_EQ(main.windowTitle(), "Сервисная программа обработки данных ТермоГигрометра v1.28.2");

    // No viewer and no desktop handler on PATH: the handler's name stands and the user is told.
    EXPECT_EQ(text("eARPath"), "xdg-open");
    EXPECT_EQ(dialogs.texts(), QStringList{"Не найдена программа просмотра pdf-файлов"});
    EXPECT_EQ(dialogs.messages.value(0).icon, MessageIcon::Error);

    // The first day gets a fixed default, while the other three pickers show the test's current
    // date.
    EXPECT_EQ(date("dtpFirstDay"), QDate(2019, 1, 1));
    EXPECT_EQ(date("dtpLastDay"), kNow.date());
    EXPECT_EQ(date("dpGraphDate"), kNow.date());
    EXPECT_EQ(date("detTableDate"), kNow.date());

    EXPECT_TRUE(checked("cbCloseGraphs"));
    EXPECT_TRUE(checked("cbDelFiles"));
    EXPECT_FALSE(checked("cbExcelFormat"));
    EXPECT_TRUE(checked("cbHumOn"));
    EXPECT_FALSE(checked("cbManyWindows"));
    EXPECT_EQ(mainControl<RadioGroup>("rgSensor")->itemIndex(), 0);
    EXPECT_EQ(value("seSize"), 50);
    EXPECT_EQ(value("seLastDays"), 7);
    EXPECT_EQ(value("seStartPageNum"), 1);
    EXPECT_TRUE(cardLog().isEmpty());
    EXPECT_TRUE(QDir(folder.filePath("tmpPdf")).isEmpty());
}

// Only the file with the ".new-" suffix is removed at start. The registered instrument file next
// to it is kept.
TEST_F(TfMainStartTest, StartRemovesWhatACreationCutShortLeftInTheDataFolder)
{
    ASSERT_TRUE(QDir().mkpath(folder.filePath("Data")));
    const QString registered = folder.filePath("Data/TH-01_____001234.THD");
    const QString leftover = folder.filePath("Data/TH-02_____000001.THD.new-AbC123");
    for (const QString &path : {registered, leftover}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    startRun();
    EXPECT_TRUE(QFile::exists(registered));
    EXPECT_FALSE(QFile::exists(leftover));
}

// The PATH folder "empty" is never created, so that missing entry is passed over. With two viewers
// in the bin folder, qpdfview is the one taken and no message appears.
TEST_F(TfMainStartTest, FirstStartTakesTheFirstViewerOnThePath)
{
    const QString bin = folder.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    makeExecutable(bin + "/zathura");
    makeExecutable(bin + "/qpdfview");
    qputenv("PATH", (folder.filePath("empty") + ":" + bin).toUtf8());

    startRun();
    EXPECT_EQ(text("eARPath"), bin + "/qpdfview");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Each pass creates one folder, starts and ends a run, and then removes both folder spellings,
// tmpPdf and the settings file, so the next pass is again a first start.
TEST_F(TfMainStartTest, NoViewerSearchWhenEitherFolderExists)
{
    for (const char *existing : {"Data", "TmpPdf"}) {
        ASSERT_TRUE(QDir().mkpath(folder.filePath(existing)));
        startRun();
        EXPECT_TRUE(dialogs.messages.isEmpty()) << existing;
        endRun();
        QDir(folder.filePath("Data")).removeRecursively();
        QDir(folder.filePath("TmpPdf")).removeRecursively();
        QDir(folder.filePath("tmpPdf")).removeRecursively();
        QFile::remove(settingsPath());
    }
}

TEST_F(TfMainStartTest, DesignedStatesOfTheControls)
{
    startRun();
    const auto *tabs = mainControl<QTabWidget>("PageControl1");
    EXPECT_FALSE(tabs->isTabVisible(3));
    EXPECT_EQ(tabs->tabText(3), "Служебное");
    EXPECT_FALSE(mainControl<QWidget>("Panel1")->isEnabled());
    EXPECT_TRUE(button("fMain", "bShowDBFStructure")->isHidden());
    EXPECT_TRUE(mainControl<QCheckBox>("cbExcelFormat")->isHidden());

    for (const char *disabled : {"bBrowse", "bClearFile", "bIniSD", "bStoreModifications", "bShowLogBook",
                                 "bGraphForMAnyDays", "bGraph", "bTable"})
        EXPECT_FALSE(button("fMain", disabled)->isEnabled()) << disabled;
    for (const char *enabled :
         {"bRefreshDiskList", "BitBtn1", "bAbort", "bRefreshTHList", "bClosePdfBrowsers", "bTakeLastDays"})
        EXPECT_TRUE(button("fMain", enabled)->isEnabled()) << enabled;
}

// The stored 10×10 size is raised to the design size, which also becomes the minimum. A top edge
// at the screen height would put the window off screen, so it moves to half the height; for
// example, a screen 1080 high gives 540. Left 15 is kept.
TEST_F(TfMainStartTest, WindowKeepsItsDesignedSizeAsMinimum)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    writeSettings(
        QString("[General]\nfMain.Top=%1\nfMain.Left=15\nfMain.Height=10\nfMain.Width=10\n").arg(screen.height()));
    TfMain &main = startRun();
    EXPECT_EQ(main.size(), TfMain::kDesignSize);
    EXPECT_EQ(main.minimumSize(), TfMain::kDesignSize);
    EXPECT_EQ(main.pos(), QPoint(15, screen.height() / 2));
}

// A stored graph date with no last date fills both pickers. The stored FirstDate does not show:
// the first day keeps its default.
TEST_F(TfMainStartTest, GraphDateWithoutLastDateSetsBothPickers)
{
    const int day = dayNumber(QDate(2023, 7, 14));
    writeSettings(QString("[General]\nGraphDate=%1\nFirstDate=%2\n").arg(day).arg(dayNumber(QDate(2022, 1, 1))));
    startRun();
    EXPECT_EQ(date("dpGraphDate"), QDate(2023, 7, 14));
    EXPECT_EQ(date("dtpLastDay"), QDate(2023, 7, 14));
    EXPECT_EQ(date("dtpFirstDay"), QDate(2019, 1, 1));
}

// Zero or text that cannot be read gives today. A hex form is read as a number. Each date is read
// on its own, and an explicit LastDate=0 gives today rather than the graph date.
TEST_F(TfMainStartTest, ZeroOrUnreadableDatesGiveToday)
{
    const struct
    {
        const char *settings;
        QDate graph;
        QDate last;
    } cases[] = {
        {"GraphDate=0\nLastDate=0\n", kNow.date(), kNow.date()},
        {"GraphDate=abc\n", kNow.date(), kNow.date()},
        {"LastDate=45000\n", kNow.date(), dateOfDayNumber(45000)},
        {"GraphDate=45000\nLastDate=0\n", dateOfDayNumber(45000), kNow.date()},
        {"GraphDate=0xAFC8\nLastDate=45001\n", dateOfDayNumber(0xAFC8), dateOfDayNumber(45001)},
    };
    for (const auto &c : cases) {
        writeSettings(QString("[General]\n") + c.settings);
        startRun();
        EXPECT_EQ(date("dpGraphDate"), c.graph) << c.settings;
        EXPECT_EQ(date("dtpLastDay"), c.last) << c.settings;
        endRun();
    }
}

// Stored pages 1 and 2 are used, and hex is accepted. Page 3 is the hidden tab and gives 0, as do
// out-of-range and unreadable values.
TEST_F(TfMainStartTest, StoredPageBecomesTheActiveTabUnlessHidden)
{
    const struct
    {
        const char *stored;
        int expected;
    } cases[] = {{"1", 1}, {"2", 2}, {"0x1", 1}, {"3", 0}, {"9", 0}, {"-1", 0}, {"x", 0}};
    for (const auto &c : cases) {
        writeSettings(QString("[General]\nsePage.Value=%1\n").arg(c.stored));
        startRun();
        EXPECT_EQ(mainControl<QTabWidget>("PageControl1")->currentIndex(), c.expected) << c.stored;
        endRun();
    }
}

// The three messages come in this order: viewer, data folder, PDF folder.
TEST_F(TfMainStartTest, FolderThatCannotBeCreatedIsReported)
{
    // Plain files named like the default folders make creating them fail.
    for (const char *name : {"Data", "tmpPdf"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    startRun();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Не найдена программа просмотра pdf-файлов", "Ошибка создания папки БД Data",
                           "Ошибка создания папки pdf-файлов tmpPdf"}));
}

// The list is still empty right after start and is filled at the first processEvents. A later idle
// moment does not re-read the folder, so removing the file leaves the entry.
TEST_F(TfMainStartTest, FirstIdleMomentFillsTheListsOnce)
{
    ASSERT_TRUE(QDir().mkpath(folder.filePath("Data")));
    const QString instrument = folder.filePath("Data/TH-01_____001234.THD");
    DbFile(instrument).create(sampleHeader(date2min(toDateTime(QDate(2019, 3, 15)))));
    startRun();
    auto *instruments = mainControl<QListWidget>("ListBox2");
    EXPECT_EQ(instruments->count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(instruments->count(), 1);

    // Later idle moments leave the list as it is.
    ASSERT_TRUE(QFile::remove(instrument));
    QCoreApplication::processEvents();
    EXPECT_EQ(instruments->count(), 1);
}

// close() succeeds and emits closed exactly once.
TEST_F(TfMainStartTest, ClosingTheWindowEndsTheRun)
{
    TfMain &main = startShown();
    int closed = 0;
    QObject::connect(&main, &TfMain::closed, [&closed] { ++closed; });
    EXPECT_TRUE(main.close());
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace th::test
