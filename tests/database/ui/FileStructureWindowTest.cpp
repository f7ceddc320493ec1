#include "app/ui/MainWindowFixture.h"
#include "database/DbFile.h"
#include "database/DbTestFile.h"
#include "database/FileStructure.h"
#include "database/ui/TfFileStruct.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace th;

namespace {

const QString kNumber = QStringLiteral("TH-01_____001234");

class FileStructureWindowTest : public th::test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        TfMain &main = startRun();
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("db"))));
        main.eDataDir->setText(folder.filePath(QStringLiteral("db")));
        path = folder.filePath(QStringLiteral("db/") + kNumber + QStringLiteral(".THD"));
        const DbFile file(path);
        file.create(th::test::sampleHeader(100));
        file.writeSlots(th::test::readingsFrom(100, 60), 159);
        main.bRefreshTHListClick();
        main.ListBox2->setCurrentRow(0);
        main.ListBox2Click();
    }

    QString path;
};

} // namespace

TEST_F(FileStructureWindowTest, BothButtonsShowTheSelectedInstrumentsFile)
{
    TfMain &main = windows->main();
    const QString expected = FileStructure::showFileStruct(path).join(QLatin1Char('\n'));
    main.servicePanel->setEnabled(true); // as when the service tab is offered
    for (QPushButton *button : {main.bBrowseFileStructure, main.bShowDBFStructure}) {
        context->fFileStruct->close();
        context->fFileStruct->re->clear();
        button->click();
        EXPECT_TRUE(context->fFileStruct->isVisible()) << button->objectName().toStdString();
        EXPECT_EQ(context->fFileStruct->fileName, path);
        EXPECT_EQ(context->fFileStruct->re->toPlainText(), expected);
    }
}

TEST_F(FileStructureWindowTest, DamagedFileKeepsTheLinesShownAndReportsTheError)
{
    th::test::putFileBytes(path, QByteArray(512, '\0'));
    windows->main().bShowDBFStructure->click();
    EXPECT_TRUE(context->fFileStruct->isVisible());
    EXPECT_TRUE(context->fFileStruct->re->toPlainText().isEmpty());
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last().icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.messages.last().text.contains(QStringLiteral("повреждён")));
}
