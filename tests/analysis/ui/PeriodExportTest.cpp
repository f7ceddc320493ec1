/*
 * Runs exportPeriod end to end: the real file question answered by keyboard, then the export, with
 * ScriptedDialogs recording messages instead of showing them. The fixture writes two calm internal
 * readings at 10:00 and 10:01 and points HOME at the test folder, restoring it in TearDown.
 * exportPeriod returns the rows written, or nullopt when the question is cancelled or the export
 * fails.
 */
#include "analysis/ExportFile.h"
#include "analysis/ui/PeriodExport.h"
#include "support/ScriptedDialogs.h"

#include "../AnalysisTestFile.h"
#include "FileQuestionScript.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace th;
using th::test::minuteAt;
using th::test::typeName;
using th::test::whenTheQuestionOpens;

namespace {

const QDate kDay(2020, 3, 2);

// Two readings of the internal sensor on one day, written through the window's export call.
class PeriodExportTest : public th::test::AnalysisFileTest
{
protected:
    void SetUp() override
    {
        AnalysisFileTest::SetUp();
        writeFile(th::test::calmReadings(minuteAt(kDay, 10), 2));
        // The question opens in the home folder: the test's own folder here.
        home = qgetenv("HOME");
        // With HOME set to the test folder, both the suggested path and a typed name land there.
        qputenv("HOME", QFile::encodeName(folder.path()));
        output = folder.filePath(QStringLiteral("march.csv"));
    }

    // HOME is restored so later tests see the real home folder.
    void TearDown() override { qputenv("HOME", home); }

    PeriodRequest request() const { return {path, kNumber, SensorChoice::Internal, kDay, kDay}; }

    th::test::ScriptedDialogs dialogs;
    QByteArray home;
    QString output;
};

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(PeriodExportTest, WritesTheChosenFileAndSaysWhere)
{
    whenTheQuestionOpens([](QFileDialog *dialog) { typeName(dialog, QStringLiteral("march")); });
    EXPECT_EQ(exportPeriod(nullptr, dialogs, request()), 2);
    // The expected CSV has separate date and time columns, semicolons between fields, decimal
    // commas and CRLF line ends, after the leading bytes.
    EXPECT_EQ(contentsOf(output), QByteArray("\xEF\xBB\xBF"
                                             "Дата;Время;T внутр, °C;Rh внутр, %\r\n"
                                             "02.03.2020;10:00;20,0;45,0\r\n"
                                             "02.03.2020;10:01;20,0;45,0\r\n"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
    // Exactly one information message, whose text is exportDoneText for the same path and count.
    EXPECT_EQ(dialogs.messages[0].text, exportDoneText(output, 2));
}

TEST_F(PeriodExportTest, EnterTakesTheSuggestedName)
{
    whenTheQuestionOpens([](QFileDialog *dialog) {
        QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    });
    EXPECT_EQ(exportPeriod(nullptr, dialogs, request()), 2);
    // The suggested name is the instrument number followed by the from and to days as ISO dates,
    // with .csv.
    EXPECT_TRUE(QFile::exists(folder.filePath(kNumber + QStringLiteral("_2020-03-02_2020-03-02.csv"))));
}

TEST_F(PeriodExportTest, EscapeWritesNothing)
{
    whenTheQuestionOpens([](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(exportPeriod(nullptr, dialogs, request()), std::nullopt);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(PeriodExportTest, AMissingDatabaseFileShowsTheErrorAndLeavesNoFile)
{
    // Removing the database after the fixture wrote it makes the export fail once a name is
    // chosen. The user gets an error message and no output file.
    ASSERT_TRUE(QFile::remove(path));
    whenTheQuestionOpens([](QFileDialog *dialog) { typeName(dialog, QStringLiteral("march")); });
    EXPECT_EQ(exportPeriod(nullptr, dialogs, request()), std::nullopt);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_FALSE(QFile::exists(output));
}

TEST(SuggestedExportPath, NamesTheInstrumentAndThePeriodInTheHomeFolder)
{
    const PeriodRequest request{QString(), QStringLiteral("../TH 01/x"), SensorChoice::Both, QDate(2020, 3, 2),
                                QDate(2020, 3, 31)};
    // Each '.', '/' and ' ' in "../TH 01/x" becomes '_', giving "___TH_01_x", so the instrument
    // text forms one file name directly in the home folder.
    EXPECT_EQ(suggestedExportPath(request),
              QDir::home().filePath(QStringLiteral("___TH_01_x_2020-03-02_2020-03-31.csv")));
}
