#include "analysis/ui/ExportFileQuestion.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace th;

namespace {

// Acts on the file question once it is open, as a person at the keyboard.
void whenTheQuestionOpens(const std::function<void(QFileDialog *)> &act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start(10);
}

void typeName(QFileDialog *dialog, const QString &name)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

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
    EXPECT_EQ(askExportFile(nullptr, folder.filePath(QStringLiteral("TH-01.csv"))),
              folder.filePath(QStringLiteral("readings.csv")));

    whenTheQuestionOpens([](QFileDialog *dialog) {
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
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
    EXPECT_EQ(askExportFile(nullptr, folder.filePath(QStringLiteral("TH-01.xlsx"))),
              folder.filePath(QStringLiteral("TH-01.xlsx")));
}

TEST_F(ExportFileQuestionTest, EscapeGivesNoFile)
{
    whenTheQuestionOpens([](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_TRUE(askExportFile(nullptr, folder.filePath(QStringLiteral("TH-01.csv"))).isEmpty());
}
