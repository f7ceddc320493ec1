/*
 * Tests how PDF viewer programs are started, listed and ended, and how created files are deleted.
 * viewerArguments is checked alone. The fixture's ViewerList starts fake viewers with
 * openDocument, each running in a TARThread. The fakes are shell scripts that write their working
 * folder, arguments and process ids to note files beside them, and the tests poll those files and
 * the threads with eventually. closeAllViewers ends running viewers, and releaseViewers drops the
 * list only once none is still running, which exists() reports.
 */
#include "QtPrinters.h"

#include "platform/PdfViewerProgram.h"
#include "reports/ReportCleanup.h"
#include "reports/TARThread.h"
#include "reports/ViewerList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/types.h>

namespace th {
namespace {

// Generous: only a broken viewer control ever waits this long.
constexpr int kPatienceMs = 20'000;

// Evaluates the condition at least once, so a condition that is already true returns at once
// without sleeping. Otherwise it polls every 5 ms and returns false after kPatienceMs (20 s).
bool eventually(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > kPatienceMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Gone, or a zombie waiting for a parent that is not ours.
bool processGone(pid_t pid)
{
    // Signal 0 only checks that the pid exists. Only ESRCH counts as gone; any other error, such
    // as EPERM, is treated as a living process.
    if (kill(pid, 0) != 0)
        return errno == ESRCH;
    // The pid exists, but it may be a zombie. If the stat file cannot be opened, the process
    // vanished between the two checks.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The state letter follows the last ')' and one space, and the last ')' is used because the
    // command name itself may contain ')'. For "1234 (sh) Z …" the ')' is at index 8, so index 10
    // is 'Z'.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}

QString readText(const QString &fileName)
{
    QFile file(fileName);
    // Returns an empty string for a missing note, which notedPid then turns into 0.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ViewerControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program folder's name contains a space, so every fake viewer's path contains one
        // too.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("viewer programs")));
    }

    void TearDown() override
    {
        // Never leave a fake viewer running, whatever a test did.
        viewers->closeAllViewers();
        // releaseViewers is repeated inside the poll because it keeps the list while any viewer
        // still runs. The result of eventually is ignored, so TearDown never fails a test.
        eventually([&] {
            viewers->releaseViewers();
            return !viewers->exists();
        });
    }

    // A fake viewer: a shell script that notes its pid, the pid of its helper,
    // its folder and arguments, then runs `body`.
    QString writeViewer(const QString &name, const QString &body)
    {
        // The script lives under "viewer programs/", while its notes (.cwd, .args, .pid and so on)
        // sit directly in the temporary folder under the same name.
        const QString path = dir.filePath(QStringLiteral("viewer programs/") + name);
        const QString notes = dir.filePath(name);
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // Its output goes nowhere, so a viewer left running holds no pipe of the test run.
        const QString text = QStringLiteral("#!/bin/sh\n"
                                            "exec >/dev/null 2>&1\n"
                                            "pwd > '%1.cwd'\n"
                                            "printf '%s\\n' \"$@\" > '%1.args'\n"
                                            "%2\n"
                                            "echo $$ > '%1.pid'\n")
                                 .arg(notes, body);
        // QString::arg replaces only numbered markers, so the printf '%s' stays as written. The
        // .pid note is written only after the body returns, so its presence means the script ran
        // to the end.
        script.write(text.toUtf8());
        script.close();
        // Owner-only read, write and execute: the script can be started directly.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // A viewer that stays open until it is ended: the shell and a helper process.
    QString writeSleepingViewer(const QString &name)
    {
        // The helper's pid goes to .helper ($!) and the shell's to .shell ($$). The shell then
        // waits for the 300 s sleep, so it reaches the .pid line only if nothing ends it.
        return writeViewer(name, QStringLiteral("sleep 300 &\necho $! > '%1.helper'\necho $$ > '%1.shell'\nwait")
                                     .arg(dir.filePath(name)));
    }

    pid_t notedPid(const QString &name, const QString &suffix) const
    {
        // Gives 0 while the note is missing or still empty; trimmed drops the newline written by
        // echo.
        return readText(dir.filePath(name) + suffix).trimmed().toInt();
    }

    bool listed(int count) const { return int(viewers->viewers().size()) == count; }

    QTemporaryDir dir;
    // Held by shared_ptr so a test can replace the list while a viewer thread it started keeps a
    // share of the old one.
    std::shared_ptr<ViewerList> viewers = std::make_shared<ViewerList>();
};

TEST(ViewerArgumentsTest, DocumentAloneOrAfterTheNewWindowSwitch)
{
    const QString document = QStringLiteral("/data/отчёты/_Средние_SN 1_14_12_2023.pdf");
    struct Case
    {
        const char *viewer;
        bool newWindow;
        QStringList arguments;
    };
    // The Windows readers, named with or without a folder or ".exe" and in any case shown here,
    // get "/n" before the document only for a new window. evince and okular get the document alone
    // either way.
    const Case cases[] = {
        {"/usr/bin/evince", false, {document}},
        {"/usr/bin/evince", true, {document}},
        {"/usr/bin/okular", true, {document}},
        {"/opt/Adobe/Reader/AcroRd32.exe", false, {document}},
        {"/opt/Adobe/Reader/AcroRd32.exe", true, {QStringLiteral("/n"), document}},
        {"/opt/wine/Foxit Software/FoxitPhantom.exe", true, {QStringLiteral("/n"), document}},
        {"acrord32", true, {QStringLiteral("/n"), document}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.viewer) + (c.newWindow ? " new window" : ""));
        EXPECT_EQ(viewerArguments(QString::fromUtf8(c.viewer), document, c.newWindow), c.arguments);
    }
}

TEST(ViewerArgumentsTest, RelativeDocumentIsPassedInFull)
{
    // A relative name is made absolute against the current folder, so the argument begins with '/'
    // instead of '-'.
    const QStringList arguments = viewerArguments(QStringLiteral("evince"), QStringLiteral("-tmpPdf/a.pdf"), false);
    EXPECT_EQ(arguments, QStringList{QDir::current().filePath(QStringLiteral("-tmpPdf/a.pdf"))});
}

TEST_F(ViewerControlTest, ViewerGetsTheDocumentAsOneArgumentInTheCurrentFolder)
{
    // Spaces, quotes and Cyrillic letters must still arrive as a single argument.
    const QString document = dir.filePath(QStringLiteral("отчёт за \"день\" 1.pdf"));
    struct Case
    {
        QString program;
        bool newWindow;
        QStringList arguments;
    };
    const Case cases[] = {
        {QStringLiteral("fake viewer"), true, {document}},
        {QStringLiteral("AcroRd32.exe"), false, {document}},
        {QStringLiteral("AcroRd32.exe"), true, {QStringLiteral("/n"), document}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const QString viewer = writeViewer(c.program, QString());
        const std::shared_ptr<TARThread> thread = viewers->openDocument(viewer, document, c.newWindow);
        ASSERT_TRUE(eventually([&] { return thread->isDone(); }));
        // printf writes one argument per line, so the expected text is the arguments joined by
        // '\n' with a final '\n'.
        EXPECT_EQ(readText(dir.filePath(c.program) + QStringLiteral(".args")),
                  c.arguments.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        EXPECT_EQ(readText(dir.filePath(c.program) + QStringLiteral(".cwd")).trimmed(), QDir::currentPath());
    }
    // Viewers that have already exited stay listed: all three runs count.
    EXPECT_TRUE(listed(3));
}

TEST_F(ViewerControlTest, ViewerThatCannotStartIsNotListed)
{
    const QString notExecutable = dir.filePath(QStringLiteral("plain file"));
    QFile file(notExecutable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // Three ways to fail: a missing path, a file QFile created without execute permission, and a
    // name not found on PATH.
    const QString programs[] = {dir.filePath(QStringLiteral("no such viewer")), notExecutable,
                                QStringLiteral("no-such-viewer-on-path")};
    for (const QString &program : programs) {
        SCOPED_TRACE(program.toStdString());
        const std::shared_ptr<TARThread> thread =
            viewers->openDocument(program, dir.filePath(QStringLiteral("a.pdf")), false);
        ASSERT_TRUE(eventually([&] { return thread->isDone(); }));
        thread->stopAR(); // no process: nothing to end
    }
    // Failed starts leave nothing listed, yet the list exists until releaseViewers.
    EXPECT_TRUE(listed(0));
    EXPECT_TRUE(viewers->exists());
    viewers->releaseViewers();
    EXPECT_FALSE(viewers->exists());
}

TEST_F(ViewerControlTest, CloseAllViewersEndsOpenViewersAndTheirHelpers)
{
    // "quick" exits with code 3 at once. Waiting for it first makes the count of 3 include one
    // finished viewer beside the two sleeping ones.
    const QString closedByUser = writeViewer(QStringLiteral("quick"), QStringLiteral("exit 3"));
    const QString first = writeSleepingViewer(QStringLiteral("first"));
    const QString second = writeSleepingViewer(QStringLiteral("second"));
    const std::shared_ptr<TARThread> quick =
        viewers->openDocument(closedByUser, dir.filePath(QStringLiteral("q.pdf")), false);
    ASSERT_TRUE(eventually([&] { return quick->isDone(); }));
    viewers->openDocument(first, dir.filePath(QStringLiteral("1.pdf")), false);
    viewers->openDocument(second, dir.filePath(QStringLiteral("2.pdf")), true);
    ASSERT_TRUE(eventually([&] { return listed(3); }));
    // The .shell notes are written just before wait, so both scripts are inside their wait when
    // they are ended.
    ASSERT_TRUE(eventually([&] { return notedPid(QStringLiteral("second"), QStringLiteral(".shell")) > 0; }));
    ASSERT_TRUE(eventually([&] { return notedPid(QStringLiteral("first"), QStringLiteral(".shell")) > 0; }));

    // Open viewers keep the list.
    viewers->releaseViewers();
    EXPECT_TRUE(viewers->exists());

    viewers->closeAllViewers();
    ASSERT_TRUE(eventually([&] {
        for (const auto &viewer : viewers->viewers()) {
            if (!viewer->isDone())
                return false;
        }
        return true;
    }));
    for (const QString &name : {QStringLiteral("first"), QStringLiteral("second")}) {
        SCOPED_TRACE(name.toStdString());
        // The shell is gone once its thread is done. The helper is polled, since it may end a
        // little later.
        EXPECT_TRUE(processGone(notedPid(name, QStringLiteral(".shell"))));
        EXPECT_TRUE(eventually([&] { return processGone(notedPid(name, QStringLiteral(".helper"))); }));
        // Ended, not finished: the script never got past its wait.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name) + QStringLiteral(".pid")));
    }
    viewers->releaseViewers();
    EXPECT_FALSE(viewers->exists());
    EXPECT_TRUE(viewers->viewers().empty());
}

TEST_F(ViewerControlTest, NothingToDoWithoutAList)
{
    // On a list that never opened anything, both calls do nothing and exists() stays false.
    viewers->closeAllViewers();
    viewers->releaseViewers();
    EXPECT_FALSE(viewers->exists());
}

TEST_F(ViewerControlTest, ViewerThreadOutlivesTheListOwner)
{
    const std::shared_ptr<TARThread> thread = viewers->openDocument(writeSleepingViewer(QStringLiteral("lasting")),
                                                                    dir.filePath(QStringLiteral("l.pdf")), false);
    ASSERT_TRUE(eventually([&] { return listed(1); }));
    // Drops the fixture's share of the list; the viewer keeps running under its thread. TearDown
    // then works on the new empty list, so the test must end the viewer itself.
    viewers = std::make_shared<ViewerList>();
    EXPECT_FALSE(thread->isDone());
    thread->stopAR();
    EXPECT_TRUE(eventually([&] { return thread->isDone(); }));
}

TEST_F(ViewerControlTest, ExitClosesViewersOnlyWhenAsked)
{
    viewers->openDocument(writeSleepingViewer(QStringLiteral("kept")), dir.filePath(QStringLiteral("k.pdf")), false);
    ASSERT_TRUE(eventually([&] { return listed(1); }));

    // Not asked: the wait gives up and the viewer stays open.
    closeViewersAtExit(*viewers, false);
    EXPECT_TRUE(viewers->exists());
    EXPECT_FALSE(viewers->viewers().front()->isDone());

    // Asked to close, it ends the viewer and releases the list before returning.
    closeViewersAtExit(*viewers, true);
    EXPECT_FALSE(viewers->exists());
}

TEST(CreatedFilesTest, ExistingFilesAreDeletedMissingOnesPassedOver)
{
    QTemporaryDir dir;
    // "gone.pdf" is listed but never created, and "other.pdf" is created but not listed, so only
    // a.pdf and b.pdf may disappear.
    const QStringList created{dir.filePath(QStringLiteral("a.pdf")), dir.filePath(QStringLiteral("gone.pdf")),
                              dir.filePath(QStringLiteral("b.pdf"))};
    for (const QString &name : {created[0], created[2], dir.filePath(QStringLiteral("other.pdf"))}) {
        // Opening for writing creates the empty file, and each QFile closes at the end of its
        // iteration.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    deleteCreatedFiles(created);
    EXPECT_FALSE(QFileInfo::exists(created[0]));
    EXPECT_FALSE(QFileInfo::exists(created[2]));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("other.pdf"))));
}

} // namespace
} // namespace th
