/*
 * Drives askExportFile through its real file dialog, queuing keystrokes with whenTheQuestionOpens
 * before the call that blocks on the dialog. askExportFile takes a suggested path and returns the
 * chosen path, or an empty string on Escape. Each test works in its own temporary folder, which
 * holds the suggested path.
 */
#include "analysis/ui/ExportFileQuestion.h"

#include "FileQuestionScript.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace th;

using th::test::typeName;
using th::test::whenTheQuestionOpens;

namespace {

class ExportFileQuestionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(ExportFileQuestionTest, ANameWithoutExtensionGetsTheOneOfTheChosenType)
{
    whenTheQuestionOpens([](QFileDialog *dialog) { typeName(dialog, QStringLiteral("readings")); });
    // A bare typed name gets the extension of the selected file type, here the default CSV one, in
    // the folder of the suggested path.
    EXPECT_EQ(askExportFile(nullptr, folder.filePath(QStringLiteral("TH-01.csv"))),
              folder.filePath(QStringLiteral("readings.csv")));

    whenTheQuestionOpens([](QFileDialog *dialog) {
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        // Down moves the type box to the next entry, and the result gets the .xlsx extension.
        QTest::keyClick(types, Qt::Key_Down); // "Excel (*.xlsx)"
        typeName(dialog, QStringLiteral("readings"));
    });
    EXPECT_EQ(askExportFile(nullptr, folder.filePath(QStringLiteral("TH-01.csv"))),
              folder.filePath(QStringLiteral("readings.xlsx")));
}

TEST_F(ExportFileQuestionTest, TheSuggestedNameIsTakenWithEnter)
{
    whenTheQuestionOpens([](QFileDialog *dialog) {
        QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    });
    // Enter on the untouched name returns the suggested path as it is, keeping its .xlsx
    // extension.
    EXPECT_EQ(askExportFile(nullptr, folder.filePath(QStringLiteral("TH-01.xlsx"))),
              folder.filePath(QStringLiteral("TH-01.xlsx")));
}

TEST_F(ExportFileQuestionTest, EscapeGivesNoFile)
{
    whenTheQuestionOpens([](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_TRUE(askExportFile(nullptr, folder.filePath(QStringLiteral("TH-01.csv"))).isEmpty());
}
