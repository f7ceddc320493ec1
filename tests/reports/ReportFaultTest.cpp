// Reports when the PDF folder cannot be written or the viewer cannot start:
// a message that names the folder's file or the program, no file reported as
// created that is not there, and the next report works once the fault is gone.
#include "ReportFixture.h"

#include "common/Errors.h"
#include "platform/PdfViewerSearch.h"
#include "reports/Logbook.h"
#include "reports/ViewerList.h"
#include "support/LoopFileSystem.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace th {
namespace {

// The twenty days from here are written in SetUp and asked for by every logbook.
const QDate kFirstDay(2020, 6, 1);
const QDate kLastDay(2020, 6, 20); // two logbook documents
const QString kNumber = QStringLiteral("TH-01_____001234");

// Every test starts with twenty days of steady minute readings in the sample database.
class ReportFaultTest : public test::ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        writeSteadyDays(kFirstDay, 20);
    }

    // The logbook of the period into pdfFolder; the error's message, empty when written.
    QString writeLogbook(const QString &pdfFolder, ReportOutput &out)
    {
        // The fixture's request with only the PDF folder replaced, so the same readings can go to
        // a faulty folder and then to a sound one.
        ReportRequest r = request();
        r.pdfDir = pdfFolder;
        // Each call numbers its pages from 1 again.
        int pageNumber = 1;
        try {
            // Building the table of the whole period writes its documents and passes them to out,
            // which records them and starts the viewer.
            Logbook(r, ReportServices{dialogs, clock, out}, pageNumber).buildLongMeansTable(kFirstDay, kLastDay);
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }

    // Hidden files count too, so a temporary file left behind by a failed write would also show
    // up.
    static QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
};

// With the loop file system read-only, the error must start with the report-write message and the
// folder followed by a slash. Nothing may be recorded, opened or left in the folder. Once the
// folder is writable again, the same output writes both documents and starts the viewer.
TEST_F(ReportFaultTest, ReadOnlyPdfFolderIsReportedAndNothingRecordedOrOpened)
{
    test::LoopFileSystem disk;
    if (!disk.skipReason().isEmpty())
        GTEST_SKIP() << "skipped: " << disk.skipReason().toStdString();
    // Skipped above when the loop file system is unavailable, so this switch is expected to work.
    ASSERT_TRUE(disk.setReadOnly(true));
    auto viewers = std::make_shared<ViewerList>();
    ReportOutput out{createdFiles, viewers, QStringLiteral("/bin/true")};

    const QString error = writeLogbook(disk.path(), out);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ошибка записи файла отчёта ") + disk.path() + QLatin1Char('/')))
        << error.toStdString();
    EXPECT_TRUE(createdFiles.isEmpty());
    EXPECT_FALSE(viewers->exists());
    EXPECT_TRUE(filesIn(disk.path()).isEmpty());

    ASSERT_TRUE(disk.setReadOnly(false));
    EXPECT_EQ(writeLogbook(disk.path(), out), QString());
    ASSERT_EQ(createdFiles.size(), 2);
    for (const QString &file : createdFiles)
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_TRUE(viewers->exists());
}

// Five viewers that cannot start: none set, a missing path, a file without the execute bit, a
// folder, and a bare name not found on PATH. Each still writes both documents and shows a single
// warning, not one per document, naming the viewer, the reason and the first file. The next report
// with a working viewer adds no message.
TEST_F(ReportFaultTest, ViewerThatCannotStartIsToldOnceAndTheReportsStay)
{
    const QString notExecutable = root.filePath(QStringLiteral("viewer.txt"));
    QFile text(notExecutable);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // A shell script header but no execute bit, so it is a file that is not an executable program.
    text.write("#!/bin/sh\n");
    text.close();
    struct Case
    {
        QString viewer;
        QString problem;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("программа не задана")},
        {root.filePath(QStringLiteral("absent/evince")), QStringLiteral("файл не найден")},
        {notExecutable, QStringLiteral("файл не является исполняемой программой")},
        {root.path(), QStringLiteral("файл не является исполняемой программой")},
        {QStringLiteral("thservice-absent-viewer"), QStringLiteral("программа не найдена")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.viewer.toStdString());
        dialogs.messages.clear();
        // Both lists are cleared so every case counts its own files and messages from zero.
        createdFiles.clear();
        auto viewers = std::make_shared<ViewerList>();
        ReportOutput out{createdFiles, viewers, c.viewer};

        EXPECT_EQ(writeLogbook(pdfDir, out), QString());
        ASSERT_EQ(createdFiles.size(), 2);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Warning);
        // The whole warning text is compared; %3 is the first of the two written files.
        EXPECT_EQ(dialogs.messages.first().text,
                  QStringLiteral("Не удалось запустить программу просмотра pdf-файлов \"%1\": %2.\n"
                                 "Отчёт сохранён в файле %3")
                      .arg(c.viewer, c.problem, createdFiles.first()));
        for (const QString &file : createdFiles)
            EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        // A viewer that failed to start leaves the viewer list empty.
        EXPECT_FALSE(viewers->exists());

        // A viewer that starts is used by the next report, without a word.
        ReportOutput working{createdFiles, viewers, QStringLiteral("/bin/true")};
        EXPECT_EQ(writeLogbook(pdfDir, working), QString());
        // Two files from each run: two before and two after.
        EXPECT_EQ(createdFiles.size(), 4);
        EXPECT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(viewers->exists());
    }
}

// From the command line with --open, a viewer that cannot be started means exit code 1 and one
// exact message on standard error. The message names the configured viewer or says none is set,
// then lists the program names it looked for on PATH. The report is still written and printed.
TEST_F(ReportFaultTest, CommandLineNamesTheViewerItCannotStart)
{
    const QString settings = root.filePath(QStringLiteral("thservice.ini"));
    const QString absent = root.filePath(QStringLiteral("absent/okular"));
    QTemporaryDir emptyPath;
    ASSERT_TRUE(emptyPath.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PATH points at an empty folder, so the search finds none of kPdfViewerNames.
    env.insert(QStringLiteral("PATH"), emptyPath.path());
    const QString onPath =
        QStringLiteral("в PATH нет ни одной из программ ") + kPdfViewerNames.join(QStringLiteral(", "));
    struct Case
    {
        QString settingsText;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("[General]\neARPath.text=%1\n").arg(absent),
         QStringLiteral("Не удалось запустить программу просмотра pdf-файлов \"%1\": файл не найден; ").arg(absent)
             + onPath},
        {QStringLiteral("[General]\n"),
         QStringLiteral("Не найдена программа просмотра pdf-файлов: в настройках она не задана, ") + onPath},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settingsText.toStdString());
        QFile file(settings);
        // Truncate keeps any longer text from the previous case out of the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.settingsText.toUtf8());
        file.close();
        const test::ProgramRun run =
            test::runThservice({QStringLiteral("--settings"), settings, QStringLiteral("--data"), dataDir,
                                QStringLiteral("--pdf-dir"), pdfDir, QStringLiteral("graph"), kNumber,
                                QStringLiteral("--day"), QStringLiteral("2020-06-01"), QStringLiteral("--open")},
                               env);
        EXPECT_EQ(run.code, 1);
        // trimmed() drops the trailing newline before the exact comparison.
        EXPECT_EQ(run.err.trimmed(), c.message);
        // The report was written and is listed all the same.
        ASSERT_EQ(run.out.size(), 1);
        EXPECT_TRUE(QFileInfo(run.out.first()).isFile());
    }
}

} // namespace
} // namespace th
