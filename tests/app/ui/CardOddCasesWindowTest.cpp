// The windows with odd cards and files, driven by mouse clicks: the card map
// and the registry show texts from the card and the database file without
// their control characters, and a transfer of a card damaged after its first
// block never closes with "every block written".
#include "MainWindowFixture.h"

#include "database/DbFile.h"
#include "database/DbHeaderText.h"
#include "database/DbTestFile.h"
#include "database/TransferTestCard.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace th::test {
namespace {

const QString kNumber = QStringLiteral("TH-01_____001234");
const DeviceMinute kStart = minuteOf({2019, 3, 1}, 8, 0);

bool holdsControl(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Every text of a node and of the nodes below it.
QStringList treeTexts(const QModelIndex &node)
{
    QStringList texts{node.data().toString()};
    for (int i = 0; i < node.model()->rowCount(node); ++i)
        texts << treeTexts(node.model()->index(i, 0, node));
    return texts;
}

class CardOddCasesWindowTest : public MainWindowFixture
{
protected:
    // Starts the windows on the data folder, shows the main window and picks
    // the card folder in the drive list, as a person would.
    void openCard()
    {
        writeSettings(QStringLiteral("[General]\neDataDir.text=") + folders.dataFolder() + u'\n');
        startShown();
        const QString cardFolder = QFileInfo(folders.cardFile()).canonicalPath();
        options.cards = {cardFolder};
        selectDrive(cardFolder + u' ');
    }

    // A database file for the test instrument, as a registration would make it.
    void registerInstrument()
    {
        DbRegistration r = sampleRegistration();
        r.numberString = kNumber;
        DbFile(folders.dbPath(kNumber))
            .create({DbHeaderText::compose(DbHeaderText::linesOf(r)), minuteOf({2019, 2, 9}), 0.0});
    }

    TransferFolders folders;
};

TEST_F(CardOddCasesWindowTest, TheCardMapShowsANumberWithControlCharactersPrintable)
{
    TestInstrument instrument;
    instrument.number = QStringLiteral("T\x1b[2J\n5 F") + QChar(0x9B) + QStringLiteral("001234");
    const QList<Word48> words = wordsFrom(kStart, 10);
    CardFileBuilder builder;
    builder.appendBlock(headerFor(instrument, words), words);
    folders.writeCard(builder);

    openCard();
    ASSERT_TRUE(button("fMain", "bBrowse")->isEnabled());
    click(button("fMain", "bBrowse"));

    ASSERT_EQ(mapTopLevelCount(), 2);
    EXPECT_EQ(mapText({1}), QStringLiteral("1 Данные с ТГ №T?[2J?5_F?001234"));
    for (int i = 0; i < mapTopLevelCount(); ++i) {
        for (const QString &text : treeTexts(mapTree()->model()->index(i, 0)))
            EXPECT_FALSE(holdsControl(text)) << text.toStdString();
    }
}

TEST_F(CardOddCasesWindowTest, TheRegistryShowsHeaderLinesWithoutControlCharacters)
{
    DbRegistration r = sampleRegistration();
    r.location = QStringLiteral("Склад\x1b[8m №2");
    r.person = QStringLiteral("Иванов\a И.И.");
    DbFile(folders.dbPath(r.numberString))
        .create({DbHeaderText::compose(DbHeaderText::linesOf(r)), minuteOf({2019, 3, 15}), 0.0});
    folders.writeCard(CardFileBuilder());

    openCard();
    selectInstrument(r.numberString);
    EXPECT_EQ(mainControl<QLineEdit>("eTHLocation")->text(), QStringLiteral("Склад?[8m №2"));
    EXPECT_EQ(mainControl<QLineEdit>("eRespPerson")->text(), QStringLiteral("Иванов? И.И."));
}

TEST_F(CardOddCasesWindowTest, ATransferOfADamagedCardNeverClaimsEveryBlock)
{
    CardFileBuilder builder;
    const QList<Word48> words = wordsFrom(kStart, 3);
    const qint64 first = builder.appendBlock(headerFor(TestInstrument{}, words), words);
    BlockHeader damaged = headerFor(TestInstrument{}, words);
    damaged.blockLength = 0;
    builder.appendBlock(damaged, words);
    folders.writeCard(builder);
    registerInstrument();

    openCard();
    dialogs.messages.clear();
    click(button("fMain", "BitBtn1")); // "Перенос данных"

    const QStringList memo = listingLines();
    EXPECT_EQ(memo.mid(memo.size() - 2),
              (QStringList{QStringLiteral("ПЕРЕНОС ДАННЫХ ЗАВЕРШЁН"),
                           QStringLiteral(
                               "ЗАПИСАНЫ НЕ ВСЕ БЛОКИ: карта прочитана не до конца. Всего записано блоков: 1.")}));
    EXPECT_FALSE(cardLog().join(u'\n').contains(QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО")));
    // The damage was told when the map was read for the transfer.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Warning);
    EXPECT_TRUE(dialogs.messages.first().text.contains(QStringLiteral("блоки данных с этого сектора не прочитаны")));
    EXPECT_EQ(folders.recordedFlag(first), 1);
}

} // namespace
} // namespace th::test
