/*
 * Checks th::findFiles on a fresh temporary tree: mask matching that ignores case, with and
 * without descending into subfolders, appending to a caller's list, and a start folder that does
 * not exist. SetUp builds the tree. relative() turns results into sorted paths relative to the
 * root, so no check depends on the order in which files are found.
 */
#include "platform/FileSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class FileSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *folder : {"sub/deeper", "other"})
            ASSERT_TRUE(QDir(root.path()).mkpath(folder));
        // "ab.thd" sits beside the one-letter names so that the "?" mask can be shown to match
        // exactly one character.
        for (const char *file : {"A.THD", "b.thd", "c.txt", "sub/d.Thd", "sub/deeper/e.THD", "other/f.pdf",
                                 "ab.thd"}) {
            QFile f(root.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }

    QStringList relative(const QStringList &paths) const
    {
        QStringList out;
        for (const QString &p : paths)
            out << QDir(root.path()).relativeFilePath(p);
        std::sort(out.begin(), out.end());
        return out;
    }

    QTemporaryDir root;
};

TEST_F(FileSearchTest, MatchesMaskWithoutRegardToCase)
{
    // "*.pdf" without recursion finds nothing because f.pdf lives only in other/. The bare "thd"
    // matches no whole file name.
    const struct
    {
        QString mask;
        bool recursive;
        QStringList expected;
    } cases[] = {
        {"*.thd", false, {"A.THD", "ab.thd", "b.thd"}},
        {"*.THD", true, {"A.THD", "ab.thd", "b.thd", "sub/d.Thd", "sub/deeper/e.THD"}},
        {"?.thd", true, {"A.THD", "b.thd", "sub/d.Thd", "sub/deeper/e.THD"}},
        {"*.pdf", false, {}},
        {"*.pdf", true, {"other/f.pdf"}},
        {"thd", true, {}},
    };
    for (const auto &c : cases) {
        QStringList found;
        th::findFiles(root.path(), c.mask, found, c.recursive);
        EXPECT_EQ(relative(found), c.expected) << c.mask.toStdString();
    }
}

TEST_F(FileSearchTest, AppendsFullPathsToTheGivenList)
{
    // The preset entry must survive, which shows that results are appended to the list rather than
    // replacing it.
    QStringList found{"kept"};
    th::findFiles(root.path(), "c.txt", found, false);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0], "kept");
    EXPECT_EQ(found[1], QDir(root.path()).absoluteFilePath("c.txt"));
}

TEST_F(FileSearchTest, MissingFolderFindsNothing)
{
    QStringList found;
    th::findFiles(root.filePath("absent"), "*", found, true);
    EXPECT_TRUE(found.isEmpty());
}

} // namespace
