// Transfers started from the card map window and from the main window's
// "Перенос данных", on a card folder, with the new-instrument dialog driven
// by the test.
#include "MainWindowFixture.h"

#include "card/CardMapNode.h"
#include "card/ui/CardMapModel.h"
#include "database/DbFile.h"
#include "database/TransferTestCard.h"
#include "database/TransferTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

namespace th::test {
namespace {

// The instrument number is the one written into the card blocks, the one the listing lines show,
// and the name of its database file.
const QString kNumber = QStringLiteral("TH-01_____001234");
const DeviceMinute kStart = minuteOf({2019, 3, 1}, 8, 0);

QString blockLine(int bytes)
{
    return QStringLiteral("Блок данных с Термогигрометра TH-01_____001234  (начало блока 01.03.2019 8:00:00) "
                          "длина записанного блока - ")
           + QString::number(bytes) + QStringLiteral(" байт");
}

// Each recorded block adds five listing lines, blank ones first and last. The tests pass 48 bytes
// for the three-reading block and 32 for the two-reading one.
QStringList blockLines(int number, int bytes)
{
    return {QStringLiteral(" "), QStringLiteral("Начата запись блока №") + QString::number(number), blockLine(bytes),
            QStringLiteral("Блок успешно записан"), QStringLiteral(" ")};
}

// The closing pair states the number of blocks written.
QStringList closingLines(int count)
{
    return {QStringLiteral("ПЕРЕНОС ДАННЫХ ЗАВЕРШЁН"),
            QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: ") + QString::number(count) + u'.'};
}

// The card folder and data folder live in folders. sectors holds each block's sector from
// appendBlock, so its recorded flag can be read back. registration keeps the dialog handler alive
// while it is set.
struct TfMainTransferTest : MainWindowFixture
{
    TransferFolders folders;
    QList<qint64> sectors;
    std::unique_ptr<hands::WhenShown> registration;

    // The order matters. The card is written, then the settings point eDataDir at the data folder,
    // and the card path is set in options, all before the window starts. The drive is then
    // selected with its trailing space.
    void SetUp() override
    {
        // Two blocks of one instrument: three readings, then two.
        CardFileBuilder builder;
        for (int count : {3, 2}) {
            const QList<Word48> words = wordsFrom(kStart, count);
            sectors << builder.appendBlock(headerFor(TestInstrument{}, words), words);
        }
        folders.writeCard(builder);

        writeSettings(QStringLiteral("[General]\neDataDir.text=") + folders.dataFolder() + u'\n');
        options.cards = {QFileInfo(folders.cardFile()).canonicalPath()};
        startShown();
        selectDrive(options.cards.first() + u' ');
        dialogs.messages.clear();
    }

    // The next registration dialog is answered as a person does: the texts
    // typed and Enter pressed, or "Отмена" clicked.
    void answerRegistration(bool accept)
    {
        // Setting a new handler replaces any earlier one.
        registration = std::make_unique<hands::WhenShown>("fNewTH", [accept](QWidget &dialog) {
            hands::type(dialog.findChild<QLineEdit *>("eTHLocationN"), QStringLiteral("Склад №2"));
            hands::type(dialog.findChild<QLineEdit *>("eCompanyN"), QStringLiteral("ООО \"Ромашка\""));
            hands::type(dialog.findChild<QLineEdit *>("eRespPersonN"), QStringLiteral("Иванов И.И."));
            if (accept)
                hands::key(dialog.findChild<QLineEdit *>("eRespPersonN"), Qt::Key_Return);
            else
                click(dialog.findChild<QPushButton *>("bCansel"));
        });
    }
    // This is 0 when no handler was ever set.
    int registrations() const { return registration ? registration->times() : 0; }

    static QStringList memo1Lines() { return listingLines(); }
    static QStringList memo2Lines() { return cardLog(); }

    // Row 0 is skipped. Each following top-level row of the card map gives its state image.
    static QList<int> stateImages()
    {
        QList<int> states;
        for (int i = 1; i < mapTopLevelCount(); ++i)
            states << mapNode({i}).data(kStateImageRole).toInt();
        return states;
    }

    static void openMap() { click(button("fMain", "bBrowse")); }
    static void transferFromTheMainWindow() { click(button("fMain", "BitBtn1")); }
    static void selectBlock(int number) { clickMapNode({number, 2}); }
};

TEST_F(TfMainTransferTest, MainWindowTransferRegistersAndRecordsEveryBlock)
{
    answerRegistration(true);
    transferFromTheMainWindow();

    EXPECT_EQ(registrations(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{transfertext::registerQuestion(kNumber)});
    const QStringList expected = blockLines(1, 48) + blockLines(2, 32) + closingLines(2);
    EXPECT_EQ(memo1Lines(), expected);
    // The card log may hold earlier lines, so only its tail is compared with the listing.
    EXPECT_EQ(memo2Lines().mid(memo2Lines().size() - expected.size()), expected);
    for (qint64 sector : sectors)
        EXPECT_EQ(folders.recordedFlag(sector), 1);
    // The first header lines are the number, a date line, and the three typed texts.
    EXPECT_EQ(DbFile(folders.dbPath(kNumber)).readHeaderLines().mid(0, 5),
              (QStringList{kNumber, QStringLiteral("09/02/2019"), QStringLiteral("Склад №2"),
                           QStringLiteral("ООО \"Ромашка\""), QStringLiteral("Иванов И.И.")}));
    // The instrument list was rebuilt after the registration.
    auto *instruments = mainControl<QListWidget>("ListBox2");
    EXPECT_EQ(instruments->count(), 1);
    EXPECT_EQ(instruments->item(0)->text(), kNumber);
    EXPECT_EQ(stateImages(), (QList<int>{CardMapNode::kNoStateImage, CardMapNode::kNoStateImage}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The texts typed last are offered again at the next start, where the dialog stood.
    endRun();
    // Exit stores the dialog's position, and the next start fills its fields with the last typed
    // texts.
    EXPECT_TRUE(settingsText().contains(QStringLiteral("\nfNewTH.Top=")));
    startRun();
    EXPECT_EQ(control<QLineEdit>("fNewTH", "eTHLocationN")->text(), QStringLiteral("Склад №2"));
    EXPECT_EQ(control<QLineEdit>("fNewTH", "eCompanyN")->text(), QStringLiteral("ООО \"Ромашка\""));
    EXPECT_EQ(control<QLineEdit>("fNewTH", "eRespPersonN")->text(), QStringLiteral("Иванов И.И."));
}

// The first block's question is accepted, but its dialog is cancelled. The second block's question
// is declined. So there are two questions, one dialog, no database file and no recorded flags, and
// the listing holds only the closing lines.
TEST_F(TfMainTransferTest, DeclinedRegistrationRecordsNothing)
{
    openMap();
    answerRegistration(false);
    dialogs.answers = {true, false}; // register the first block's instrument; not the second's
    click(button("fSDMap", "bSaveAllNewDataToHD"));

    EXPECT_EQ(registrations(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList(2, transfertext::registerQuestion(kNumber)));
    EXPECT_FALSE(QFile::exists(folders.dbPath(kNumber)));
    for (qint64 sector : sectors)
        EXPECT_EQ(folders.recordedFlag(sector), 0);
    EXPECT_EQ(memo1Lines(), closingLines(2));
    EXPECT_EQ(mainControl<QListWidget>("ListBox2")->count(), 0);
    // Visited blocks lose their image whatever the outcome.
    EXPECT_EQ(stateImages(), (QList<int>{CardMapNode::kNoStateImage, CardMapNode::kNoStateImage}));
}

// After a full transfer no block is new, so the map's new-blocks button only tells so. A forced
// run rewrites both blocks without a question, as does rewriting the selected block 2.
TEST_F(TfMainTransferTest, AllBlocksRunLeavesForcedReadingForTheSelectedBlock)
{
    answerRegistration(true);
    transferFromTheMainWindow();
    openMap();

    dialogs.messages.clear();
    click(button("fSDMap", "BitBtn1")); // "Все новые блоки" is off: nothing new
    EXPECT_EQ(dialogs.texts(), QStringList{transfertext::noNewBlocks()});

    dialogs.messages.clear();
    click(button("fSDMap", "bReadForcedAll"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(memo1Lines(), blockLines(1, 48) + blockLines(2, 32) + closingLines(2));

    // A recorded block is written again without the overwrite question.
    selectBlock(2);
    ASSERT_TRUE(button("fSDMap", "bSaveDataToHD")->isEnabled());
    click(button("fSDMap", "bSaveDataToHD"));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(memo1Lines(), blockLines(2, 32));
    // The map is built again afterwards: nothing selected.
    EXPECT_FALSE(button("fSDMap", "bSaveDataToHD")->isEnabled());
    EXPECT_FALSE(button("fSDMap", "bShowData")->isEnabled());
}

// After a new-blocks run, the selected recorded block brings the overwrite question. Declining it
// writes nothing to the listing.
TEST_F(TfMainTransferTest, SelectedBlockAsksBeforeOverwritingAfterANewBlocksRun)
{
    answerRegistration(true);
    transferFromTheMainWindow();
    openMap();
    selectBlock(1);
    dialogs.messages.clear();
    dialogs.answers = {false};
    click(button("fSDMap", "bSaveDataToHD"));
    EXPECT_EQ(dialogs.texts(), QStringList{transfertext::overwriteQuestion()});
    EXPECT_TRUE(memo1Lines().isEmpty());
}

} // namespace
} // namespace th::test
