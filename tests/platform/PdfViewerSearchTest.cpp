/*
 * Checks findPdfViewer and viewerChooserFolder. findPdfViewer searches a colon-separated folder
 * list for a known viewer program; viewerChooserFolder picks the folder a file chooser opens in.
 * makeFile writes a tiny script with or without the owner's execute bit, and the fixture provides
 * two empty folders that the tests list in either order.
 */
#include "platform/PdfViewerSearch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void makeFile(const QString &path, bool executable)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
}

class PdfViewerSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkpath("first"));
        ASSERT_TRUE(QDir(root.path()).mkpath("second"));
    }
    QString first() const { return root.filePath("first"); }
    QString second() const { return root.filePath("second"); }

    QTemporaryDir root;
};

// zathura sits in the first folder and okular only in the second, yet okular wins: the order of
// viewer names outranks the order of folders.
TEST_F(PdfViewerSearchTest, PrefersViewerNameOrderOverFolderOrder)
{
    makeFile(first() + "/zathura", true);
    makeFile(second() + "/okular", true);
    EXPECT_EQ(th::findPdfViewer(first() + ":" + second()), second() + "/okular");
}

TEST_F(PdfViewerSearchTest, TakesTheFirstFolderHoldingTheViewer)
{
    makeFile(first() + "/mupdf", true);
    makeFile(second() + "/mupdf", true);
    EXPECT_EQ(th::findPdfViewer(second() + ":" + first()), second() + "/mupdf");
}

// evince lacks the execute bit and acroread is not among the names searched for, so the answer is
// atril in the second folder.
TEST_F(PdfViewerSearchTest, SkipsFilesThatCannotRunAndUnknownPrograms)
{
    makeFile(first() + "/evince", false);
    makeFile(first() + "/acroread", true);
    makeFile(second() + "/atril", true);
    EXPECT_EQ(th::findPdfViewer(first() + ":" + second()), second() + "/atril");
}

TEST_F(PdfViewerSearchTest, FindsNothingWithoutViewerOrWithEmptyEntries)
{
    EXPECT_FALSE(th::findPdfViewer(first() + ":" + second()).has_value());
    EXPECT_FALSE(th::findPdfViewer(QString()).has_value());

    // An empty entry would mean the current folder: it is never searched.
    const QString previous = QDir::currentPath();
    makeFile(first() + "/qpdfview", true);
    // The current folder holds a runnable qpdfview, so a hit here could only come from treating an
    // empty entry as the current folder. The previous folder is restored afterwards.
    QDir::setCurrent(first());
    EXPECT_FALSE(th::findPdfViewer("::" + second() + ":").has_value());
    QDir::setCurrent(previous);
}

TEST_F(PdfViewerSearchTest, ChooserStartsInTheViewersFolderWhenItExists)
{
    // A missing program in an existing folder still yields that folder. A missing folder, a
    // Windows path or an empty path falls back to the given default, and "/evince" yields the
    // root.
    const struct
    {
        QString viewerPath;
        QString expected;
    } cases[] = {
        {first() + "/okular", first()},
        {first() + "/missing-program", first()},
        {root.filePath("gone/okular"), "/usr/bin"},
        {"C:\\Program Files (x86)\\Adobe\\AcroRd32.exe", "/usr/bin"},
        {"", "/usr/bin"},
        {"/evince", "/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(th::viewerChooserFolder(c.viewerPath, "/usr/bin"), c.expected) << c.viewerPath.toStdString();
}

} // namespace
