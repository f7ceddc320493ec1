#include "MainWindowFixture.h"

#include "database/DbFolder.h"
#include "database/DbTestFile.h"
#include "reports/TARThread.h"
#include "reports/ViewerList.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

namespace th::test {
namespace {

const QString kNumber = QStringLiteral("TH-01_____001234");
const QDate kFirst(2024, 1, 10);

// The main window with the sample instrument's database file selected in its list.
class TfMainReportsTest : public MainWindowFixture
{
protected:
    TfMain &startWithInstrument()
    {
        TfMain &main = startRun();
        const QString path = DbFolder(main.eDataDir->text()).filePath(kNumber);
        DbFile(path).create(sampleHeader(date2min(toDateTime(QDate(2019, 3, 15)))));
        main.ListBox2->addItem(kNumber);
        main.ListBox2->setCurrentRow(0);
        main.enableBrowsingButtons(true);
        main.eARPath->setText(QStringLiteral("/bin/true")); // a viewer that starts and ends at once
        dialogs.messages.clear(); // the first start's note that no viewer was found
        return main;
    }

    // A viewer that stays open until it is closed.
    QString waitingViewer()
    {
        const QString path = folder.filePath(QStringLiteral("viewer.sh"));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec /bin/sleep 60\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    static bool waitFor(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 200; ++i) {
            if (condition())
                return true;
            QThread::msleep(25);
        }
        return condition();
    }
};

TEST_F(TfMainReportsTest, TakeLastDaysSetsThePeriodUpToToday)
{
    TfMain &main = startRun();
    main.seLastDays->setValue(7);
    main.bTakeLastDays->click();
    EXPECT_EQ(main.dtpLastDay->date(), kNow.date());
    EXPECT_EQ(main.dtpFirstDay->date(), kNow.date().addDays(-6));
    EXPECT_TRUE(main.createdFiles.isEmpty());
}

TEST_F(TfMainReportsTest, LogbookWritesDocumentsAndAdvancesThePageNumber)
{
    TfMain &main = startWithInstrument();
    main.dtpFirstDay->setDate(kFirst);
    main.dtpLastDay->setDate(kFirst.addDays(15));
    main.seStartPageNum->setValue(4);
    main.bShowLogBook->click();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join('\n').toStdString();
    ASSERT_EQ(main.createdFiles.size(), 2);
    for (const QString &file : main.createdFiles)
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("_Средние_"))) << file.toStdString();
    EXPECT_EQ(main.seStartPageNum->value(), 6);

    main.bGraph->click();
    main.bGraphForMAnyDays->click(); // 16 days: two graph documents
    ASSERT_EQ(main.createdFiles.size(), 5);
    EXPECT_TRUE(QFileInfo(main.createdFiles.last()).fileName().startsWith(QStringLiteral("_СутЗнач_")));
    EXPECT_EQ(main.seStartPageNum->value(), 6); // graphs leave the numbering alone
}

TEST_F(TfMainReportsTest, ViewerThatCannotStartIsToldOnceWithTheFileWritten)
{
    TfMain &main = startWithInstrument();
    const QString viewer = folder.filePath(QStringLiteral("no-viewer"));
    main.eARPath->setText(viewer);
    main.dtpFirstDay->setDate(kFirst);
    main.dtpLastDay->setDate(kFirst.addDays(15)); // two documents
    main.bShowLogBook->click();
    ASSERT_EQ(main.createdFiles.size(), 2);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.messages.first().text,
              QStringLiteral("Не удалось запустить программу просмотра pdf-файлов \"%1\": файл не найден.\n"
                             "Отчёт сохранён в файле %2")
                  .arg(viewer, main.createdFiles.first()));
    EXPECT_FALSE(main.viewers->exists());

    // The next report is told again, so the user learns of every report that did not open.
    main.bGraph->click();
    EXPECT_EQ(main.createdFiles.size(), 3);
    EXPECT_EQ(dialogs.messages.size(), 2);
}

TEST_F(TfMainReportsTest, PageNumberZeroIsAllowedAndKept)
{
    TfMain &main = startWithInstrument();
    main.dtpFirstDay->setDate(kFirst);
    main.dtpLastDay->setDate(kFirst);
    main.seStartPageNum->setValue(0);
    EXPECT_EQ(main.seStartPageNum->value(), 0);
    main.bShowLogBook->click();
    EXPECT_EQ(main.createdFiles.size(), 1);
    EXPECT_EQ(main.seStartPageNum->value(), 0);
}

TEST_F(TfMainReportsTest, PeriodQuestionsAndMessages)
{
    TfMain &main = startWithInstrument();
    main.dtpFirstDay->setDate(kFirst);
    main.dtpLastDay->setDate(kFirst.addDays(-1));
    main.bShowLogBook->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Начальная дата позже конечной даты")});
    EXPECT_TRUE(main.createdFiles.isEmpty());

    dialogs.messages.clear();
    main.dtpLastDay->setDate(kFirst.addDays(71));
    dialogs.answers = {false};
    main.bGraphForMAnyDays->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Слишком много страниц графиков, продолжить")});
    EXPECT_TRUE(main.createdFiles.isEmpty());
    EXPECT_EQ(main.dtpLastDay->date(), kFirst.addDays(71));

    dialogs.messages.clear();
    dialogs.answers = {true};
    main.bShowLogBook->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Слишком много страниц журнала, продолжить")});
    EXPECT_EQ(main.dtpLastDay->date(), kFirst.addDays(69));
    EXPECT_EQ(main.createdFiles.size(), 5);
}

TEST_F(TfMainReportsTest, UnwritablePdfFolderIsReportedWithTheFileName)
{
    TfMain &main = startWithInstrument();
    main.ePdfDir->setText(folder.filePath(QStringLiteral("missing")));
    main.dtpFirstDay->setDate(kFirst);
    main.dtpLastDay->setDate(kFirst);
    main.bShowLogBook->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.messages.first().text.contains(folder.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(main.createdFiles.isEmpty());
    EXPECT_EQ(main.seStartPageNum->value(), 1);
}

TEST_F(TfMainReportsTest, CloseGraphsEndsTheStartedViewers)
{
    TfMain &main = startWithInstrument();
    main.eARPath->setText(waitingViewer());
    main.bGraph->click();
    main.bGraph->click();
    ASSERT_EQ(main.createdFiles.size(), 2);
    const std::shared_ptr<ViewerList> viewers = main.viewers;
    ASSERT_TRUE(waitFor([&] { return viewers->viewers().size() == 2; }));

    main.bClosePdfBrowsers->click();
    EXPECT_TRUE(waitFor([&] {
        const auto list = viewers->viewers();
        return std::all_of(list.begin(), list.end(), [](const auto &v) { return v->isDone(); });
    }));
    viewers->releaseViewers();
    EXPECT_FALSE(viewers->exists());
}

TEST_F(TfMainReportsTest, ExitClosesViewersWhenAskedAndDeletesFiles)
{
    TfMain &main = startWithInstrument();
    main.eARPath->setText(waitingViewer());
    main.cbCloseGraphs->setChecked(true);
    main.cbDelFiles->setChecked(true);
    main.bGraph->click();
    const QStringList files = main.createdFiles;
    ASSERT_EQ(files.size(), 1);
    const std::shared_ptr<ViewerList> viewers = main.viewers;
    ASSERT_TRUE(waitFor([&] { return viewers->viewers().size() == 1; }));

    endRun();
    EXPECT_FALSE(viewers->exists());
    EXPECT_FALSE(QFileInfo::exists(files.first()));
}

TEST_F(TfMainReportsTest, ExitLeavesViewersAndFilesWhenNotAsked)
{
    TfMain &main = startWithInstrument();
    main.eARPath->setText(waitingViewer());
    main.cbCloseGraphs->setChecked(false);
    main.cbDelFiles->setChecked(false);
    main.bGraph->click();
    const QStringList files = main.createdFiles;
    ASSERT_EQ(files.size(), 1);
    const std::shared_ptr<ViewerList> viewers = main.viewers;
    ASSERT_TRUE(waitFor([&] { return viewers->viewers().size() == 1; }));

    endRun();
    ASSERT_EQ(viewers->viewers().size(), 1U);
    EXPECT_FALSE(viewers->viewers().front()->isDone());
    EXPECT_TRUE(QFileInfo::exists(files.first()));
    viewers->closeAllViewers();
    EXPECT_TRUE(waitFor([&] { return viewers->viewers().front()->isDone(); }));
}

} // namespace
} // namespace th::test
