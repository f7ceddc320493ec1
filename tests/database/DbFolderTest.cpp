/*
 * Checks DbFolder, which maps an instrument number string to "<folder>/<number>.THD" and refuses
 * number strings that could name a path outside the folder. It also lists the database files
 * present and clears the leftovers of interrupted creations. The tests build real folders under
 * QTemporaryDir with putFileBytes and compare folder listings. The leftover test holds a
 * DbFileLock on one temporary file to show that a creation still under way keeps its file.
 */
#include "DbTestFile.h"

#include "common/Errors.h"
#include "database/DbFileLock.h"
#include "database/DbFolder.h"
#include "database/PosixFile.h"

#include <QDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace th;
using th::test::fileBytes;
using th::test::folderEntries;
using th::test::putFileBytes;

TEST(DbFolder, PathIsFolderNumberAndSuffix)
{
    const DbFolder folder(QStringLiteral("/data/db"));
    EXPECT_EQ(folder.filePath(QStringLiteral("TH-01_____001234")), QStringLiteral("/data/db/TH-01_____001234.THD"));
    // Characters U+0080..U+00FF name the file as UTF-8 text.
    const QString latin = QString::fromLatin1("\xC9TH_______001234");
    // QFile::encodeName gives the bytes the file system sees; the character 0xC9 must come out as
    // the two UTF-8 bytes C3 89.
    EXPECT_EQ(QFile::encodeName(folder.filePath(latin)), QByteArray("/data/db/\xC3\x89TH_______001234.THD"));
}

TEST(DbFolder, RefusesNumberStringsThatLeaveTheFolder)
{
    const DbFolder folder(QStringLiteral("/data/db"));
    // The empty string, dot names, path separators of either kind, a line break and control
    // characters (NUL, DEL and U+0085) are all refused.
    const QString bad[] = {
        QString(),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../../etc/x"),
        QStringLiteral("TH/01_____001234"),
        QStringLiteral("TH\\01_____001234"),
        QStringLiteral("TH\n01_____001234"),
        QString(QChar(0)) + QStringLiteral("H-01_____001234"),
        QStringLiteral("TH-01_____00123") + QChar(0x7F),
        QStringLiteral("TH-01_____00123") + QChar(0x85),
    };
    for (const QString &number : bad) {
        SCOPED_TRACE(number.toStdString());
        // isSafeNumberString only answers, while filePath throws for the same strings.
        EXPECT_FALSE(DbFolder::isSafeNumberString(number));
        try {
            folder.filePath(number);
            FAIL() << "refused number string accepted";
        } catch (const FileError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Номер ТермоГигрометра"))) << e.message().toStdString();
            // The message carries no raw line feed, so a refused string holding a line break
            // cannot split it.
            EXPECT_FALSE(e.message().contains(QChar(0x0A)));
        }
    }
    // Dots pass when the name is not just "." or "..", and so do letters outside ASCII.
    for (const char *good : {"TH-01_____001234", "...", ".hidden", "a..b", "Ж"})
        EXPECT_TRUE(DbFolder::isSafeNumberString(QString::fromUtf8(good))) << good;
}

TEST(DbFolder, ListsTheDatabaseFilesByNameWithoutSuffix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only regular files whose names end exactly in upper-case ".THD" after a non-empty stem
    // count. "old.thd", "x.THD.bak", ".THD" and the directory "folder.THD" are left out, while the
    // hidden ".dot..." file is listed.
    const char *files[] = {"b_________000002.THD",
                           "A_________000001.THD",
                           "a_________000003.THD",
                           "C_________000001.THD",
                           "notes.txt",
                           "old.thd",
                           "x.THD.bak",
                           ".THD",
                           ".dot______000009.THD"};
    for (const char *name : files)
        putFileBytes(dir.filePath(QString::fromUtf8(name)), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.THD")));
    // A name written as UTF-8 bytes comes back as the single character 0xC9 in the list.
    putFileBytes(dir.filePath(QString::fromUtf8("\xC3\x89T________000001.THD")), "x");

    // The order is by name without regard to letter case (A, a, b, C), with the leading dot first
    // and the non-ASCII name last.
    const QStringList expected = {QStringLiteral(".dot______000009"), QStringLiteral("A_________000001"),
                                  QStringLiteral("a_________000003"), QStringLiteral("b_________000002"),
                                  QStringLiteral("C_________000001"), QString::fromLatin1("\xC9T________000001")};
    EXPECT_EQ(DbFolder(dir.path()).instruments(), expected);
}

TEST(DbFolder, MissingOrEmptyFolderGivesAnEmptyList)
{
    QTemporaryDir dir;
    EXPECT_TRUE(DbFolder(dir.path()).instruments().isEmpty());
    // A folder that does not exist gives the same empty list rather than an error.
    EXPECT_TRUE(DbFolder(dir.filePath(QStringLiteral("absent"))).instruments().isEmpty());
}

TEST(DbFolder, HasFileOnlyForAnExistingFileOfASafeName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    putFileBytes(dir.filePath(QStringLiteral("TH-01_____001234.THD")), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("TH-03_____000001.THD")));
    putFileBytes(dir.filePath(QStringLiteral("x.THD")), "x");
    const DbFolder folder(dir.path());
    EXPECT_TRUE(folder.hasFile(QStringLiteral("TH-01_____001234")));
    EXPECT_FALSE(folder.hasFile(QStringLiteral("TH-02_____001234")));
    EXPECT_FALSE(folder.hasFile(QStringLiteral("TH-03_____000001"))) << "a folder is no database file";
    EXPECT_FALSE(folder.hasFile(QStringLiteral("sub/../x"))) << "unsafe names are refused, not thrown";
    EXPECT_FALSE(DbFolder(dir.filePath(QStringLiteral("absent"))).hasFile(QStringLiteral("TH-01_____001234")));
}

TEST(DbFolder, LeftoversOfCreationsAreNotListedAndGoUnlessACreationUnderWayHoldsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString registered = dir.filePath(QStringLiteral("TH-01_____001234.THD"));
    putFileBytes(registered, "whole file");
    // Cut short after the file got its name: the temporary name is a second name of it.
    ASSERT_EQ(::link(QFile::encodeName(registered).constData(),
                     QFile::encodeName(dir.filePath(QStringLiteral("TH-01_____001234.THD.new-AbC123"))).constData()),
              0);
    // Cut short before: a header that never got its name.
    putFileBytes(dir.filePath(QStringLiteral("TH-02_____000001.THD.new-xyz789")), "header");
    // A creation under way (here or on another computer) holds its file.
    const QString held = dir.filePath(QStringLiteral("TH-03_____000001.THD.new-Q1w2E3"));
    putFileBytes(held, "being written");
    // holder and creating live to the end of the test, so the write lock is held while
    // removeLeftovers runs.
    const PosixFile holder(held, PosixFile::Mode::ReadWrite);
    const DbFileLock creating = DbFileLock::forWriting(holder);
    // Names that only look alike.
    const QStringList alike = {QStringLiteral("TH-04_____000001.THD.new-ABC"),
                               QStringLiteral("TH-05_____000001.thd.new-ABCDEF"), QStringLiteral("notes.new-ABCDEF"),
                               QStringLiteral("TH-06_____000001.THD.new-ABCDEF.bak")};
    for (const QString &name : alike)
        putFileBytes(dir.filePath(name), "x");

    const DbFolder folder(dir.path());
    // Leftovers are not listed: only TH-01 appears, though TH-02 and TH-03 exist under temporary
    // names.
    EXPECT_EQ(folder.instruments(), QStringList{QStringLiteral("TH-01_____001234")});
    folder.removeLeftovers();
    QStringList expected =
        alike + QStringList{QStringLiteral("TH-01_____001234.THD"), QStringLiteral("TH-03_____000001.THD.new-Q1w2E3")};
    expected.sort();
    EXPECT_EQ(folderEntries(dir.path()), expected);
    EXPECT_EQ(fileBytes(registered), QByteArray("whole file"));
    // A missing folder has nothing to clear and raises no error.
    EXPECT_NO_THROW(DbFolder(dir.filePath(QStringLiteral("absent"))).removeLeftovers());
}
