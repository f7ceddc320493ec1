#include "MainWindowFixture.h"

#include "widgets/RadioGroup.h"
#include "common/TimeBase.h"
#include "database/ui/TfDetailedTable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>

namespace th::test {
namespace {

using TfMainStartTest = MainWindowFixture;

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
    ASSERT_FALSE(QFile::exists(settingsPath()));
    TfMain &main = startRun();

    EXPECT_TRUE(QDir(folder.filePath("Data")).exists());
    EXPECT_TRUE(QDir(folder.filePath("tmpPdf")).exists());
    EXPECT_EQ(main.eDataDir->text(), "Data");
    EXPECT_EQ(main.ePdfDir->text(), "tmpPdf");
    EXPECT_EQ(main.PageControl1->currentIndex(), 0);
    EXPECT_EQ(main.windowTitle(), "Сервисная программа обработки данных ТермоГигрометра v1.28.2");

    // No viewer on PATH: the designed viewer path stays and the user is told.
    EXPECT_EQ(main.eARPath->text(), "C:\\Program Files (x86)\\Adobe\\Acrobat Reader DC\\Reader\\AcroRd32.exe");
    EXPECT_EQ(dialogs.texts(), QStringList{"Не найдена программа просмотра pdf-файлов"});
    EXPECT_EQ(dialogs.messages.value(0).icon, MessageIcon::Error);

    EXPECT_EQ(main.dtpFirstDay->date(), QDate(2019, 1, 1));
    EXPECT_EQ(main.dtpLastDay->date(), kNow.date());
    EXPECT_EQ(main.dpGraphDate->date(), kNow.date());
    EXPECT_EQ(main.detTableDate->date(), kNow.date());

    EXPECT_TRUE(main.cbCloseGraphs->isChecked());
    EXPECT_TRUE(main.cbDelFiles->isChecked());
    EXPECT_FALSE(main.cbExcelFormat->isChecked());
    EXPECT_TRUE(main.cbHumOn->isChecked());
    EXPECT_FALSE(main.cbManyWindows->isChecked());
    EXPECT_EQ(main.rgSensor->itemIndex(), 0);
    EXPECT_EQ(main.seSize->value(), 50);
    EXPECT_EQ(main.seLastDays->value(), 7);
    EXPECT_EQ(main.seStartPageNum->value(), 1);
    EXPECT_EQ(main.sePage->value(), 0);
    EXPECT_TRUE(main.Memo2->toPlainText().isEmpty());
    EXPECT_TRUE(main.createdFiles.isEmpty());
}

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

TEST_F(TfMainStartTest, FirstStartTakesTheFirstViewerOnThePath)
{
    const QString bin = folder.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    makeExecutable(bin + "/zathura");
    makeExecutable(bin + "/qpdfview");
    qputenv("PATH", (folder.filePath("empty") + ":" + bin).toUtf8());

    TfMain &main = startRun();
    EXPECT_EQ(main.eARPath->text(), bin + "/qpdfview");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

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
    TfMain &main = startRun();
    EXPECT_FALSE(main.PageControl1->isTabVisible(3));
    EXPECT_EQ(main.PageControl1->tabText(3), "Служебное");
    EXPECT_FALSE(main.servicePanel->isEnabled());
    EXPECT_TRUE(main.bShowDBFStructure->isHidden());
    EXPECT_TRUE(main.cbExcelFormat->isHidden());
    EXPECT_TRUE(main.sePage->isHidden());

    for (QPushButton *disabled : {main.bBrowse, main.bClearFile, main.bIniSD, main.bStoreModifications,
                                  main.bShowLogBook, main.bGraphForMAnyDays, main.bGraph, main.bTable})
        EXPECT_FALSE(disabled->isEnabled()) << disabled->objectName().toStdString();
    for (QPushButton *enabled : {main.bRefreshDiskList, main.BitBtn1, main.bAbort, main.bRefreshTHList,
                                 main.bClosePdfBrowsers, main.bTakeLastDays})
        EXPECT_TRUE(enabled->isEnabled()) << enabled->objectName().toStdString();

    main.enableBrowsingButtons(true);
    for (QPushButton *report : {main.bShowLogBook, main.bGraphForMAnyDays, main.bGraph, main.bTable})
        EXPECT_TRUE(report->isEnabled()) << report->objectName().toStdString();
    EXPECT_FALSE(main.bStoreModifications->isEnabled());
}

TEST_F(TfMainStartTest, WindowKeepsItsDesignedSizeAsMinimum)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    writeSettings(QString("[General]\nfMain.Top=%1\nfMain.Left=15\nfMain.Height=10\nfMain.Width=10\n")
                      .arg(screen.height()));
    TfMain &main = startRun();
    EXPECT_EQ(main.size(), TfMain::kDesignSize);
    EXPECT_EQ(main.minimumSize(), TfMain::kDesignSize);
    EXPECT_EQ(main.pos(), QPoint(15, screen.height() / 2));
}

TEST_F(TfMainStartTest, GraphDateWithoutLastDateSetsBothPickers)
{
    const int day = dayNumber(QDate(2023, 7, 14));
    writeSettings(QString("[General]\nGraphDate=%1\nFirstDate=%2\n").arg(day).arg(dayNumber(QDate(2022, 1, 1))));
    TfMain &main = startRun();
    EXPECT_EQ(main.dpGraphDate->date(), QDate(2023, 7, 14));
    EXPECT_EQ(main.dtpLastDay->date(), QDate(2023, 7, 14));
    EXPECT_EQ(main.dtpFirstDay->date(), QDate(2019, 1, 1));
}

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
        TfMain &main = startRun();
        EXPECT_EQ(main.dpGraphDate->date(), c.graph) << c.settings;
        EXPECT_EQ(main.dtpLastDay->date(), c.last) << c.settings;
        endRun();
    }
}

TEST_F(TfMainStartTest, StoredPageBecomesTheActiveTabUnlessHidden)
{
    const struct
    {
        const char *stored;
        int expected;
    } cases[] = {{"1", 1}, {"2", 2}, {"0x1", 1}, {"3", 0}, {"9", 0}, {"-1", 0}, {"x", 0}};
    for (const auto &c : cases) {
        writeSettings(QString("[General]\nsePage.Value=%1\n").arg(c.stored));
        EXPECT_EQ(startRun().PageControl1->currentIndex(), c.expected) << c.stored;
        endRun();
    }
}

TEST_F(TfMainStartTest, FolderThatCannotBeCreatedIsReported)
{
    // Plain files named like the default folders make creating them fail.
    for (const char *name : {"Data", "tmpPdf"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    startRun();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Не найдена программа просмотра pdf-файлов",
                                            "Ошибка создания папки БД Data",
                                            "Ошибка создания папки pdf-файлов tmpPdf"}));
}

TEST_F(TfMainStartTest, FirstIdleMomentRunsOnce)
{
    TfMain &main = startRun();
    EXPECT_FALSE(main.iniDone);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.iniDone);
    main.ApplicationEvents1Idle();
    EXPECT_TRUE(main.iniDone);
}

TEST_F(TfMainStartTest, ClosingStopsTheDetailedTableAndEndsTheRun)
{
    TfMain &main = startRun();
    int closed = 0;
    QObject::connect(&main, &TfMain::closed, [&closed] { ++closed; });
    main.show();
    ASSERT_NE(context->fDetailedTable, nullptr);
    EXPECT_FALSE(context->fDetailedTable->abortNow);
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(context->fDetailedTable->abortNow);
    EXPECT_EQ(closed, 1);
}

TEST_F(TfMainStartTest, CardDataFileLiesInTheCardRoot)
{
    TfMain &main = startRun();
    main.driveRoot = "/media/user/CARD";
    EXPECT_EQ(main.SDFileName(), "/media/user/CARD/TH_Data.bin");
}

} // namespace
} // namespace th::test
