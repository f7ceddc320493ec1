#include "platform/ExfatFormatter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace th;

namespace {

// A folder of stand-in tools: shell scripts that print, note that they ran and end with a given code.
struct ToolFolder
{
    void add(const QString &name, int exitCode) const
    {
        QFile script(dir.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The first arg call fills %1 with the name and %2 with the folder, and the second fills
        // %3 with the exit code. "read answer" makes the output show what the formatter sent on
        // standard input.
        script.write(QStringLiteral("#!/bin/sh\necho \"%1 $*\"\nread answer\necho \"answer $answer\"\n"
                                    "touch \"%2/%1.ran\"\nexit %3\n")
                         .arg(name, dir.path())
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        // Without the owner's execute bit the formatter could not start the script.
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFile::ExeOwner));
    }
    bool ran(const QString &name) const { return QFile::exists(dir.filePath(name + QStringLiteral(".ran"))); }

    QTemporaryDir dir;
};

// An empty mount point stands for a card that is not mounted. The label given here is the one the
// tests expect after -L.
FormatRequest request(const QString &answers, const QString &mountPoint = {})
{
    return {QStringLiteral("/dev/null-card"), mountPoint, QStringLiteral("TornvelSD"), answers};
}

QString answerFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("OK.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The script's read keeps the carriage return, so the expected output holds "answer OK\r".
    file.write("OK\r\n");
    return path;
}

} // namespace

TEST(Formatter, RunsMkfsWithLabelAndAnswersAndReportsItsCode)
{
    for (const int code : {0, 1}) {
        ToolFolder tools;
        tools.add(QStringLiteral("mkfs.exfat"), code);
        const FormatResult result = ExfatFormatter({tools.dir.path()}).format(request(answerFile(tools.dir)));
        EXPECT_TRUE(result.started);
        EXPECT_EQ(result.exitCode, code);
        EXPECT_TRUE(result.output.startsWith("mkfs.exfat -L TornvelSD /dev/null-card\nanswer OK\r"))
            << result.output.toStdString();
        EXPECT_TRUE(result.mountPoint.isEmpty());
    }
}

TEST(Formatter, MissingToolIsNotStartedAndChangesNothing)
{
    ToolFolder tools;
    const FormatResult bare = ExfatFormatter({tools.dir.path()}).format(request({}));
    EXPECT_FALSE(bare.started);
    EXPECT_TRUE(bare.startError.contains(QStringLiteral("mkfs.exfat"))) << bare.startError.toStdString();

    // Mounted, with the unmount tools but without mkfs: nothing is unmounted.
    for (const QString &name : {QStringLiteral("umount"), QStringLiteral("mount"), QStringLiteral("udisksctl")})
        tools.add(name, 0);
    const FormatResult mounted = ExfatFormatter({tools.dir.path()}).format(request({}, tools.dir.path()));
    EXPECT_FALSE(mounted.started);
    // Nothing is unmounted when mkfs is missing, so the search for mkfs comes before any unmount.
    EXPECT_FALSE(tools.ran(QStringLiteral("umount")));
    EXPECT_FALSE(tools.ran(QStringLiteral("udisksctl")));
}

TEST(Formatter, FailedUnmountStopsBeforeMkfs)
{
    ToolFolder tools;
    tools.add(QStringLiteral("mkfs.exfat"), 0);
    for (const QString &name : {QStringLiteral("umount"), QStringLiteral("mount"), QStringLiteral("udisksctl")})
        tools.add(name, 32);
    const FormatResult result = ExfatFormatter({tools.dir.path()}).format(request({}, tools.dir.path()));
    // started is true and the code is the unmount's 32, even though mkfs never ran.
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 32);
    EXPECT_FALSE(tools.ran(QStringLiteral("mkfs.exfat")));
}

TEST(Formatter, FailedMkfsMountsTheVolumeAgain)
{
    ToolFolder tools;
    tools.add(QStringLiteral("mkfs.exfat"), 1);
    for (const QString &name : {QStringLiteral("umount"), QStringLiteral("mount"), QStringLiteral("udisksctl")})
        tools.add(name, 0);
    const FormatResult result = ExfatFormatter({tools.dir.path()}).format(request({}, tools.dir.path()));
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(tools.ran(QStringLiteral("mkfs.exfat")));
    // Either remount tool counts, since the formatter may use mount or udisksctl.
    EXPECT_TRUE(tools.ran(QStringLiteral("mount")) || tools.ran(QStringLiteral("udisksctl")));
    EXPECT_TRUE(result.mountPoint.isEmpty());
}
