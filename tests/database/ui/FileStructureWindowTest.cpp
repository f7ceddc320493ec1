/*
 * Checks the service tab's file-structure window: with an instrument selected it shows the text
 * that FileStructure::showFileStruct gives for the instrument's file; without one it stays hidden
 * and asks for an instrument; on a damaged file it opens empty and reports an error. SetUp writes
 * a small instrument file into the data folder before starting the windows, so each test begins
 * with that file listed.
 */
#include "app/ui/MainWindowFixture.h"
#include "database/DbFile.h"
#include "database/DbTestFile.h"
#include "database/FileStructure.h"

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
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("db"))));
        path = folder.filePath(QStringLiteral("db/") + kNumber + QStringLiteral(".THD"));
        const DbFile file(path);
        // The header starts at minute 100, and 60 readings follow from minute 100, so the last
        // slot written is minute 159.
        file.create(th::test::sampleHeader(100));
        file.writeSlots(th::test::readingsFrom(100, 60), 159);
        writeSettings(QStringLiteral("[General]\neDataDir.text=") + folder.filePath(QStringLiteral("db")) + u'\n');
        startShown();
    }

    // The service tab's button, with the tab offered as for maintenance.
    static void showStructure()
    {
        // The button is on the service tab, which is offered first because it is not shown
        // otherwise.
        offerServiceTab();
        click(button("fMain", "bBrowseFileStructure"));
    }
    static QString shownText() { return control<QTextEdit>("fFileStruct", "re")->toPlainText(); }

    QString path;
};

} // namespace

TEST_F(FileStructureWindowTest, ServiceButtonShowsTheSelectedInstrumentsFile)
{
    selectInstrument(kNumber);
    showStructure();
    EXPECT_TRUE(window("fFileStruct")->isVisible());
    // The window's text must equal the structure lines joined one per line.
    EXPECT_EQ(shownText(), FileStructure::showFileStruct(path).join(QLatin1Char('\n')));
}

TEST_F(FileStructureWindowTest, NoInstrumentSelectedAsksForOne)
{
    showStructure();
    EXPECT_FALSE(window("fFileStruct")->isVisible());
    // Exactly one dialog text appears, and no window is opened.
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Выберите ТермоГигрометр в списке \"Номер ТермоГигрометра\"")});
}

TEST_F(FileStructureWindowTest, DamagedFileKeepsTheLinesShownAndReportsTheError)
{
    selectInstrument(kNumber);
    // Messages from selecting the instrument are cleared, so only those raised by showing the
    // structure are checked.
    dialogs.messages.clear();
    // The file is replaced by 512 zero bytes, so its header can no longer be read.
    th::test::putFileBytes(path, QByteArray(512, '\0'));
    showStructure();
    EXPECT_TRUE(window("fFileStruct")->isVisible());
    // No partial lines are shown for the damaged file.
    EXPECT_TRUE(shownText().isEmpty());
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last().icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.messages.last().text.contains(QStringLiteral("повреждён")));
}
