#include "MainWindowFixture.h"

#include "widgets/RadioGroup.h"
#include "card/ui/TfFormat.h"
#include "common/TimeBase.h"
#include "database/ui/TfFileStruct.h"
#include "database/ui/TfNewTH.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace th::test {
namespace {

using TfMainExitTest = MainWindowFixture;

// Key and value lines of section "General" and the names of all sections.
struct SettingsContent
{
    explicit SettingsContent(const QString &text)
    {
        for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith('['))
                sections << line;
            else if (const qsizetype eq = line.indexOf('='); eq > 0)
                values.insert(line.left(eq), line.mid(eq + 1));
        }
    }

    QStringList sections;
    QMap<QString, QString> values;
};

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST_F(TfMainExitTest, ExitWritesEveryKeyOfEveryWindow)
{
    startRun();
    endRun();

    const SettingsContent content(settingsText());
    EXPECT_EQ(content.sections, QStringList{"[General]"});
    QStringList expected = {
        "eTHLocation.text", "eCompany.text", "eRespPerson.text", "eDataDir.text", "ePdfDir.text",
        "eARPath.text", "seSize.Value", "sePage.Value", "seLastDays.Value", "seStartPageNum.Value",
        "rgSensor.ItemIndex", "cbHumOn.checked", "cbManyWindows.checked", "cbCloseGraphs.checked",
        "cbDelFiles.checked", "cbExcelFormat.checked", "GraphDate", "FirstDate", "LastDate",
        "eTHLocationN.text", "eCompanyN.text", "eRespPersonN.text",
    };
    for (const char *window : {"fMain", "fNewTH", "fSDMap", "fDetailedTable", "fFileStruct", "fFormat"}) {
        for (const char *suffix : {".Top", ".Left", ".Height", ".Width"})
            expected << QString(window) + suffix;
    }
    for (const QString &key : expected)
        EXPECT_TRUE(content.values.contains(key)) << key.toStdString();
    for (const QString &key : content.values.keys())
        EXPECT_TRUE(expected.contains(key)) << "unexpected key " << key.toStdString();

    const QMap<QString, QString> designValues = {
        {"eTHLocation.text", ""},
        {"eDataDir.text", "Data"},
        {"ePdfDir.text", "tmpPdf"},
        {"seSize.Value", "50"},
        {"sePage.Value", "0"},
        {"seLastDays.Value", "7"},
        {"seStartPageNum.Value", "1"},
        {"rgSensor.ItemIndex", "0"},
        {"cbHumOn.checked", "1"},
        {"cbManyWindows.checked", "0"},
        {"cbCloseGraphs.checked", "1"},
        {"cbDelFiles.checked", "1"},
        {"cbExcelFormat.checked", "0"},
        {"GraphDate", QString::number(dayNumber(kNow.date()))},
        {"FirstDate", QString::number(dayNumber(QDate(2019, 1, 1)))},
        {"LastDate", QString::number(dayNumber(kNow.date()))},
        {"fMain.Width", QString::number(TfMain::kDesignSize.width())},
        {"fMain.Height", QString::number(TfMain::kDesignSize.height())},
        {"fFormat.Width", QString::number(TfFormat::kDesignSize.width())},
    };
    for (auto it = designValues.begin(); it != designValues.end(); ++it)
        EXPECT_EQ(content.values.value(it.key()), it.value()) << it.key().toStdString();
}

TEST_F(TfMainExitTest, WindowsStoreInReverseOrderOfCreationAndTheMainWindowLast)
{
    startRun();
    endRun();
    QStringList windowOrder;
    for (const QString &line : settingsText().split('\n')) {
        const QString window = line.section('.', 0, 0);
        if (line.contains(".Top=") && !windowOrder.contains(window))
            windowOrder << window;
    }
    EXPECT_EQ(windowOrder, (QStringList{"fSDMap", "fFileStruct", "fDetailedTable", "fNewTH", "fFormat", "fMain"}));
    const QStringList lines = settingsText().split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[lines.size() - 3].startsWith("GraphDate="));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("FirstDate="));
    EXPECT_TRUE(lines[lines.size() - 1].startsWith("LastDate="));
}

TEST_F(TfMainExitTest, SecondStartRestoresEditedValues)
{
    TfMain &first = startRun();
    first.seSize->setValue(75);
    first.seLastDays->setValue(30);
    first.seStartPageNum->setValue(12);
    first.rgSensor->setItemIndex(1);
    first.cbHumOn->setChecked(false);
    first.cbManyWindows->setChecked(true);
    first.cbCloseGraphs->setChecked(false);
    first.cbExcelFormat->setChecked(true);
    first.eARPath->setText("/opt/viewer/bin/okular");
    first.eTHLocation->setText("Склад №3");
    first.PageControl1->setCurrentIndex(2);
    first.dpGraphDate->setDate(QDate(2023, 5, 6));
    first.dtpFirstDay->setDate(QDate(2023, 4, 1));
    first.dtpLastDay->setDate(QDate(2023, 5, 31));
    first.move(33, 44);
    context->fNewTH->eTHLocationN->setText("Цех 1");
    context->fNewTH->eCompanyN->setText("ООО \"Ромашка\"");
    context->fNewTH->eRespPersonN->setText("Иванов И. И.");
    context->fNewTH->move(70, 80);
    context->fFileStruct->setGeometry(90, 100, 500, 400);
    endRun();

    TfMain &second = startRun();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(second.seSize->value(), 75);
    EXPECT_EQ(second.seLastDays->value(), 30);
    EXPECT_EQ(second.seStartPageNum->value(), 12);
    EXPECT_EQ(second.rgSensor->itemIndex(), 1);
    EXPECT_FALSE(second.cbHumOn->isChecked());
    EXPECT_TRUE(second.cbManyWindows->isChecked());
    EXPECT_FALSE(second.cbCloseGraphs->isChecked());
    EXPECT_TRUE(second.cbExcelFormat->isChecked());
    EXPECT_EQ(second.eARPath->text(), "/opt/viewer/bin/okular"); // kept although it does not exist
    EXPECT_EQ(second.PageControl1->currentIndex(), 2);
    EXPECT_EQ(second.dpGraphDate->date(), QDate(2023, 5, 6));
    EXPECT_EQ(second.dtpLastDay->date(), QDate(2023, 5, 31));
    EXPECT_EQ(second.dtpFirstDay->date(), QDate(2019, 1, 1));
    EXPECT_EQ(second.pos(), QPoint(33, 44));
    // The instrument details are cleared at every start.
    EXPECT_TRUE(second.eTHLocation->text().isEmpty());

    EXPECT_EQ(context->fNewTH->eTHLocationN->text(), "Цех 1");
    EXPECT_EQ(context->fNewTH->eCompanyN->text(), "ООО \"Ромашка\"");
    EXPECT_EQ(context->fNewTH->eRespPersonN->text(), "Иванов И. И.");
    EXPECT_EQ(context->fNewTH->pos(), QPoint(70, 80));
    EXPECT_EQ(context->fNewTH->size(), TfNewTH::kDesignSize);
    EXPECT_EQ(QRect(context->fFileStruct->pos(), context->fFileStruct->size()), QRect(90, 100, 500, 400));
}

TEST_F(TfMainExitTest, SecondaryWindowSizesFollowTheGeometryRule)
{
    writeSettings("[General]\nfFileStruct.Width=10\nfFileStruct.Height=20\nfFormat.Width=10\n"
                  "fNewTH.Height=900\n");
    startRun();
    EXPECT_EQ(context->fFileStruct->size(), QSize(50, 50));
    EXPECT_EQ(context->fFormat->size(), TfFormat::kDesignSize);
    EXPECT_EQ(context->fNewTH->size(), TfNewTH::kDesignSize);
}

TEST_F(TfMainExitTest, MissingDataFolderIsReplacedByTheDefault)
{
    ASSERT_TRUE(QDir().mkpath(folder.filePath("tmpPdf")));
    writeSettings("[General]\neDataDir.text=Archive/gone\nePdfDir.text=tmpPdf\n");
    TfMain &main = startRun();
    EXPECT_EQ(main.eDataDir->text(), "Data");
    EXPECT_TRUE(QDir(folder.filePath("Data")).exists());
    endRun();
    EXPECT_TRUE(settingsText().contains("\neDataDir.text=Data\n"));

    writeSettings("[General]\neDataDir.text=\nePdfDir.text=tmpPdf\n");
    EXPECT_EQ(startRun().eDataDir->text(), "Data");
}

TEST_F(TfMainExitTest, ExitDeletesGeneratedFilesOnlyWhenAsked)
{
    for (const bool deleteFiles : {true, false}) {
        TfMain &main = startRun();
        const QString report = folder.filePath("tmpPdf/_Средние_1_20240315.pdf");
        touch(report);
        main.createdFiles << report << folder.filePath("tmpPdf/already-gone.pdf");
        main.cbDelFiles->setChecked(deleteFiles);
        dialogs.messages.clear();
        endRun();
        EXPECT_EQ(QFile::exists(report), !deleteFiles);
        EXPECT_TRUE(dialogs.messages.isEmpty());
        QFile::remove(report);
    }
}

TEST_F(TfMainExitTest, SettingsFileThatCannotBeWrittenIsReportedAtExit)
{
    // A folder in place of the settings file: every read gives the design
    // value and every write fails.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    startRun();
    dialogs.messages.clear();
    endRun();
    ASSERT_FALSE(dialogs.messages.isEmpty());
    for (const auto &message : dialogs.messages) {
        EXPECT_EQ(message.icon, MessageIcon::Error);
        EXPECT_TRUE(message.text.startsWith("Ошибка записи файла настроек " + settingsPath()))
            << message.text.toStdString();
    }
}

TEST_F(TfMainExitTest, ExitDeletesPreparationTempFiles)
{
    startRun();
    touch(folder.filePath("log.txt"));
    touch(folder.filePath("OK.txt"));
    touch(folder.filePath("keep.txt"));
    endRun();
    EXPECT_FALSE(QFile::exists(folder.filePath("log.txt")));
    EXPECT_FALSE(QFile::exists(folder.filePath("OK.txt")));
    EXPECT_TRUE(QFile::exists(folder.filePath("keep.txt")));
}

} // namespace
} // namespace th::test
