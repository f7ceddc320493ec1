// The reports of the logbooks tab: logbook and graphs written as PDF files
// into the PDF folder and opened in the viewer, the period's checks, and what
// becomes of viewers and files at exit.
#include "MainWindowFixture.h"

#include "database/DbFolder.h"
#include "database/DbTestFile.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QThread>

#include <signal.h>

namespace th::test {
namespace {

const QString kNumber = QStringLiteral("TH-01_____001234");
const QDate kFirst(2024, 1, 10);

// The main window with the sample instrument's database file selected in its list.
class TfMainReportsTest : public MainWindowFixture
{
protected:
    // The database file is created in the folder named by eDataDir before the instrument is
    // selected, so the list entry has a file behind it. The viewer /bin/true lets reports open
    // without any message.
    TfMain &startWithInstrument()
    {
        TfMain &main = startShown();
        const QString path = DbFolder(edit("eDataDir")->text()).filePath(kNumber);
        DbFile(path).create(sampleHeader(date2min(toDateTime(QDate(2019, 3, 15)))));
        setViewer(QStringLiteral("/bin/true")); // a viewer that starts and ends at once
        selectInstrument(kNumber);
        dialogs.messages.clear(); // the first start's note that no viewer was found
        return main;
    }

    static QLineEdit *edit(const char *name) { return mainControl<QLineEdit>(name); }
    static QSpinBox *spin(const char *name) { return mainControl<QSpinBox>(name); }
    static QDateEdit *picker(const char *name) { return mainControl<QDateEdit>(name); }

    // The viewer path is typed on the settings tab, and then the logbooks tab is opened again,
    // because the report buttons the tests click sit on the logbooks tab.
    static void setViewer(const QString &path)
    {
        openTab(kSettingsTab);
        hands::type(edit("eARPath"), path);
        openTab(kLogbooksTab);
    }
    static void setPeriod(const QDate &first, const QDate &last)
    {
        hands::type(picker("dtpFirstDay"), first);
        hands::type(picker("dtpLastDay"), last);
    }
    // Ticks or clears a box of the settings tab.
    static void setOnSettingsTab(const char *name, bool checked)
    {
        openTab(kSettingsTab);
        auto *box = mainControl<QCheckBox>(name);
        // A click toggles the box, so it is clicked only when its state differs. Asking for the
        // state the box already has leaves it as it is.
        if (box->isChecked() != checked)
            click(box);
        openTab(kLogbooksTab);
    }

    // The report files in the PDF folder, oldest name order.
    QStringList reports() const
    {
        // Only the default tmpPdf folder is listed. Reports written to a PDF folder set elsewhere
        // are not counted. Plain files only, sorted by name.
        const QDir pdf(folder.filePath(QStringLiteral("tmpPdf")));
        QStringList files;
        for (const QString &name : pdf.entryList(QDir::Files, QDir::Name))
            files << pdf.filePath(name);
        return files;
    }

    // A viewer that stays open until it is closed; it notes its process number.
    QString waitingViewer()
    {
        // The script appends its own process number ($$) to the pid file and then execs sleep. The
        // exec keeps the same process number, so the noted number is the waiting process the
        // window must end. The owner-execute bit lets the window start the script.
        const QString path = folder.filePath(QStringLiteral("viewer.sh"));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho $$ >> '%1'\nexec /bin/sleep 60\n").arg(pidsPath()).toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    QString pidsPath() const { return folder.filePath(QStringLiteral("viewer-pids")); }

    // The waiting viewers that run now.
    int runningViewers() const
    {
        QFile file(pidsPath());
        // No pid file means that no waiting viewer has started yet.
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        int running = 0;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // Signal 0 only tests whether the process exists. The empty piece after the final
            // newline is skipped.
            if (!line.isEmpty() && ::kill(line.toInt(), 0) == 0)
                ++running;
        }
        return running;
    }
    int startedViewers() const
    {
        QFile file(pidsPath());
        // Each started viewer appends exactly one line, so counting newlines gives the number
        // started, including those already ended.
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }
    // This sends SIGTERM to every noted viewer. Tests call it so that viewers left running by the
    // window do not outlive them.
    void endViewers() const
    {
        QFile file(pidsPath());
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    ::kill(line.toInt(), SIGTERM);
            }
        }
    }

    // The condition is polled up to 200 times, 25 ms apart (about 5 s). Events are processed
    // between polls so that the window can react. One last check is made after the loop.
    static bool waitFor(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 200; ++i) {
            if (condition())
                return true;
            QThread::msleep(25);
            QCoreApplication::processEvents();
        }
        return condition();
    }
};

// Seven last days end today and start six days earlier, so today is included. The button only sets
// the period and writes no report.
TEST_F(TfMainReportsTest, TakeLastDaysSetsThePeriodUpToToday)
{
    startShown();
    openTab(kLogbooksTab);
    hands::type(spin("seLastDays"), 7);
    click(button("fMain", "bTakeLastDays"));
    EXPECT_EQ(picker("dtpLastDay")->date(), kNow.date());
    EXPECT_EQ(picker("dtpFirstDay")->date(), kNow.date().addDays(-6));
    EXPECT_TRUE(reports().isEmpty());
}

// A 16-day period is split into two logbook documents. The start page goes from 4 to 6 over those
// two documents.
TEST_F(TfMainReportsTest, LogbookWritesDocumentsAndAdvancesThePageNumber)
{
    startWithInstrument();
    setPeriod(kFirst, kFirst.addDays(15));
    hands::type(spin("seStartPageNum"), 4);
    click(button("fMain", "bShowLogBook"));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join('\n').toStdString();
    ASSERT_EQ(reports().size(), 2);
    for (const QString &file : reports())
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("_Средние_"))) << file.toStdString();
    EXPECT_EQ(spin("seStartPageNum")->value(), 6);

    click(button("fMain", "bGraph"));
    click(button("fMain", "bGraphForMAnyDays")); // 16 days: two graph documents
    // The two logbook documents, one graph and the two graph documents for the 16 days give five
    // files, three of them graphs.
    ASSERT_EQ(reports().size(), 5);
    EXPECT_EQ(reports().filter(QStringLiteral("_СутЗнач_")).size(), 3);
    EXPECT_EQ(spin("seStartPageNum")->value(), 6); // graphs leave the numbering alone
}

// The viewer path points at a file that was never created. Both documents are still written, and a
// single warning names the viewer and the saved file.
TEST_F(TfMainReportsTest, ViewerThatCannotStartIsToldWithTheFileWritten)
{
    startWithInstrument();
    const QString viewer = folder.filePath(QStringLiteral("no-viewer"));
    setViewer(viewer);
    setPeriod(kFirst, kFirst.addDays(15)); // two documents
    click(button("fMain", "bShowLogBook"));
    ASSERT_EQ(reports().size(), 2);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Warning);
    EXPECT_TRUE(dialogs.messages.first().text.startsWith(
        QStringLiteral("Не удалось запустить программу просмотра pdf-файлов \"%1\": файл не найден.\n"
                       "Отчёт сохранён в файле ")
            .arg(viewer)))
        << dialogs.messages.first().text.toStdString();

    // Later reports of the run are only written: the user was told once.
    click(button("fMain", "bGraph"));
    EXPECT_EQ(reports().size(), 3);
    EXPECT_EQ(dialogs.messages.size(), 1);

    // Another viewer is tried again.
    setViewer(folder.filePath(QStringLiteral("another-missing-viewer")));
    click(button("fMain", "bGraph"));
    EXPECT_EQ(reports().size(), 4);
    EXPECT_EQ(dialogs.messages.size(), 2);
}

// With a one-day period, one document is written. A start page of 0 is accepted and stays 0
// afterwards.
TEST_F(TfMainReportsTest, PageNumberZeroIsAllowedAndKept)
{
    startWithInstrument();
    setPeriod(kFirst, kFirst);
    hands::type(spin("seStartPageNum"), 0);
    EXPECT_EQ(spin("seStartPageNum")->value(), 0);
    click(button("fMain", "bShowLogBook"));
    EXPECT_EQ(reports().size(), 1);
    EXPECT_EQ(spin("seStartPageNum")->value(), 0);
}

// Three checks run in turn. A first day after the last day gives a message and no file.
TEST_F(TfMainReportsTest, PeriodQuestionsAndMessages)
{
    startWithInstrument();
    setPeriod(kFirst, kFirst.addDays(-1));
    click(button("fMain", "bShowLogBook"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Начальная дата позже конечной даты")});
    EXPECT_TRUE(reports().isEmpty());

    dialogs.messages.clear();
    // The period is now 72 days. Declining the graph question writes nothing and leaves the last
    // day alone.
    hands::type(picker("dtpLastDay"), kFirst.addDays(71));
    dialogs.answers = {false};
    click(button("fMain", "bGraphForMAnyDays"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Слишком много страниц графиков, продолжить")});
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_EQ(picker("dtpLastDay")->date(), kFirst.addDays(71));

    dialogs.messages.clear();
    // Accepting the logbook question cuts the period to 70 days (first day plus 69) and writes
    // five documents.
    dialogs.answers = {true};
    click(button("fMain", "bShowLogBook"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Слишком много страниц журнала, продолжить")});
    EXPECT_EQ(picker("dtpLastDay")->date(), kFirst.addDays(69));
    EXPECT_EQ(reports().size(), 5);
}

// The PDF folder is set to a path that does not exist. The error names that path, nothing lands in
// tmpPdf, and the start page stays at 1 because nothing was written.
TEST_F(TfMainReportsTest, UnwritablePdfFolderIsReportedWithTheFileName)
{
    startWithInstrument();
    openTab(kSettingsTab);
    hands::type(edit("ePdfDir"), folder.filePath(QStringLiteral("missing")));
    openTab(kLogbooksTab);
    setPeriod(kFirst, kFirst);
    click(button("fMain", "bShowLogBook"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.messages.first().text.contains(folder.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_EQ(spin("seStartPageNum")->value(), 1);
}

// Two graphs start two waiting viewers. After the close button none run, while two were started,
// so both were ended rather than never started.
TEST_F(TfMainReportsTest, CloseGraphsEndsTheStartedViewers)
{
    startWithInstrument();
    setViewer(waitingViewer());
    click(button("fMain", "bGraph"));
    click(button("fMain", "bGraph"));
    ASSERT_EQ(reports().size(), 2);
    ASSERT_TRUE(waitFor([&] { return runningViewers() == 2; }));

    click(button("fMain", "bClosePdfBrowsers"));
    EXPECT_TRUE(waitFor([&] { return runningViewers() == 0; }));
    EXPECT_EQ(startedViewers(), 2);
}

// With both exit boxes ticked, ending the run stops the viewers and deletes the reports that
// remain. The one deleted beforehand must not bring a message.
TEST_F(TfMainReportsTest, ExitClosesViewersWhenAskedAndDeletesFiles)
{
    startWithInstrument();
    setViewer(waitingViewer());
    setOnSettingsTab("cbCloseGraphs", true);
    setOnSettingsTab("cbDelFiles", true);
    click(button("fMain", "bGraph"));
    click(button("fMain", "bGraph"));
    const QStringList files = reports();
    ASSERT_EQ(files.size(), 2);
    ASSERT_TRUE(waitFor([&] { return runningViewers() == 2; }));
    // A report the user removed meanwhile is passed over without a word.
    ASSERT_TRUE(QFile::remove(files.first()));
    dialogs.messages.clear();

    endRun();
    EXPECT_TRUE(waitFor([&] { return runningViewers() == 0; }));
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// With both boxes cleared, the viewer still runs after exit and the report list is unchanged.
// endViewers then stops the leftover process.
TEST_F(TfMainReportsTest, ExitLeavesViewersAndFilesWhenNotAsked)
{
    startWithInstrument();
    setViewer(waitingViewer());
    setOnSettingsTab("cbCloseGraphs", false);
    setOnSettingsTab("cbDelFiles", false);
    click(button("fMain", "bGraph"));
    const QStringList files = reports();
    ASSERT_EQ(files.size(), 1);
    ASSERT_TRUE(waitFor([&] { return runningViewers() == 1; }));

    endRun();
    EXPECT_EQ(runningViewers(), 1);
    EXPECT_EQ(reports(), files);
    endViewers();
    EXPECT_TRUE(waitFor([&] { return runningViewers() == 0; }));
}

} // namespace
} // namespace th::test
