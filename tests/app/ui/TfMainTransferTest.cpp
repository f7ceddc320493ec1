// Transfers started from the card map window and from the main window's
// "Перенос данных", on a card folder, with the new-instrument dialog driven
// by the test.
#include "MainWindowFixture.h"

#include "card/CardMapNode.h"
#include "card/ui/CardMapTree.h"
#include "card/ui/TfSDMap.h"
#include "database/DbFile.h"
#include "database/Transfer.h"
#include "database/TransferTestCard.h"
#include "database/TransferTexts.h"
#include "database/ui/TfNewTH.h"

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
#include <QTreeWidget>

namespace th::test {
namespace {

const QString kNumber = QStringLiteral("TH-01_____001234");
const DeviceMinute kStart = minuteOf({2019, 3, 1}, 8, 0);

QString blockLine(int bytes)
{
    return QStringLiteral("Блок данных с Термогигрометра TH-01_____001234  (начало блока 01.03.2019 8:00:00) "
                          "длина записанного блока - ")
           + QString::number(bytes) + QStringLiteral(" байт");
}

QStringList blockLines(int number, int bytes)
{
    return {QStringLiteral(" "), QStringLiteral("Начата запись блока №") + QString::number(number), blockLine(bytes),
            QStringLiteral("Блок успешно записан"), QStringLiteral(" ")};
}

QStringList closingLines(int count)
{
    return {QStringLiteral("ПЕРЕНОС ДАННЫХ ЗАВЕРШЁН"),
            QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: ") + QString::number(count) + u'.'};
}

struct TfMainTransferTest : MainWindowFixture
{
    TfMain *main = nullptr;
    TfSDMap *map = nullptr;
    TransferFolders folders;
    QList<qint64> sectors;
    int registrations = 0;

    void SetUp() override
    {
        // Two blocks of one instrument: three readings, then two.
        CardFileBuilder builder;
        for (int count : {3, 2}) {
            const QList<Word48> words = wordsFrom(kStart, count);
            sectors << builder.appendBlock(headerFor(TestInstrument{}, words), words);
        }
        folders.writeCard(builder);

        main = &startRun();
        QCoreApplication::processEvents(); // the start's own list refresh, before the card is named
        map = context->fSDMap;
        main->eDataDir->setText(folders.dataFolder());
        context->options.cards = {QFileInfo(folders.cardFile()).canonicalPath()};
        main->bRefreshDiskListClick();
        const auto found =
            main->ListBox1->findItems(context->options.cards.first() + u' ', Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        main->ListBox1->setCurrentItem(found.first());
        main->ListBox1Click();
        main->bRefreshTHListClick();
        dialogs.messages.clear();
    }

    // The next registration dialog is answered: filled and accepted, or cancelled.
    void answerRegistration(bool accept)
    {
        QTimer::singleShot(0, context->fNewTH, [this, accept] {
            TfNewTH &dialog = *context->fNewTH;
            ++registrations;
            dialog.eTHLocationN->setText(QStringLiteral("Склад №2"));
            dialog.eCompanyN->setText(QStringLiteral("ООО \"Ромашка\""));
            dialog.eRespPersonN->setText(QStringLiteral("Иванов И.И."));
            (accept ? dialog.bOK : dialog.bCansel)->click();
        });
    }

    QStringList memo1Lines() const { return map->memo1->toPlainText().split(u'\n'); }
    QStringList memo2Lines() const { return main->Memo2->toPlainText().split(u'\n'); }

    QList<int> stateImages() const
    {
        QList<int> states;
        for (int i = 1; i < map->TreeView1->topLevelItemCount(); ++i)
            states << map->TreeView1->topLevelItem(i)->data(0, kStateImageRole).toInt();
        return states;
    }

    void selectBlock(int number)
    {
        QTreeWidgetItem *item = map->TreeView1->topLevelItem(number)->child(2);
        map->TreeView1->setCurrentItem(item);
        emit map->TreeView1->itemClicked(item, 0);
    }
};

TEST_F(TfMainTransferTest, MainWindowTransferRegistersAndRecordsEveryBlock)
{
    answerRegistration(true);
    main->BitBtn1->click();

    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(dialogs.texts(), QStringList{transfertext::registerQuestion(kNumber)});
    const QStringList expected = blockLines(1, 48) + blockLines(2, 32) + closingLines(2);
    EXPECT_EQ(memo1Lines(), expected);
    EXPECT_EQ(memo2Lines().mid(memo2Lines().size() - expected.size()), expected);
    for (qint64 sector : sectors)
        EXPECT_EQ(folders.recordedFlag(sector), 1);
    EXPECT_EQ(DbFile(folders.dbPath(kNumber)).readHeaderLines().mid(0, 5),
              (QStringList{kNumber, QStringLiteral("09/02/2019"), QStringLiteral("Склад №2"),
                           QStringLiteral("ООО \"Ромашка\""), QStringLiteral("Иванов И.И.")}));
    // The instrument list was rebuilt after the registration.
    EXPECT_EQ(main->ListBox2->count(), 1);
    EXPECT_EQ(main->ListBox2->item(0)->text(), kNumber);
    EXPECT_EQ(stateImages(), (QList<int>{CardMapNode::kNoStateImage, CardMapNode::kNoStateImage}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TfMainTransferTest, DeclinedRegistrationRecordsNothing)
{
    map->showMap(true);
    answerRegistration(false);
    dialogs.answers = {true, false}; // register the first block's instrument; not the second's
    map->bSaveAllNewDataToHD->click();

    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(dialogs.texts(), QStringList(2, transfertext::registerQuestion(kNumber)));
    EXPECT_FALSE(QFile::exists(folders.dbPath(kNumber)));
    for (qint64 sector : sectors)
        EXPECT_EQ(folders.recordedFlag(sector), 0);
    EXPECT_EQ(memo1Lines(), closingLines(2));
    EXPECT_EQ(main->ListBox2->count(), 0);
    // Visited blocks lose their image whatever the outcome.
    EXPECT_EQ(stateImages(), (QList<int>{CardMapNode::kNoStateImage, CardMapNode::kNoStateImage}));
}

TEST_F(TfMainTransferTest, AllBlocksRunLeavesForcedReadingForTheSelectedBlock)
{
    answerRegistration(true);
    main->SaveAllNewSDData();
    map->showMap(true);

    dialogs.messages.clear();
    map->BitBtn1->click(); // "Все новые блоки" is off: nothing new
    EXPECT_EQ(dialogs.texts(), QStringList{transfertext::noNewBlocks()});

    dialogs.messages.clear();
    map->bReadForcedAll->click();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(memo1Lines(), blockLines(1, 48) + blockLines(2, 32) + closingLines(2));
    ASSERT_NE(map->transfer(), nullptr);
    EXPECT_TRUE(map->transfer()->forcedReading());

    // A recorded block is written again without the overwrite question.
    selectBlock(2);
    ASSERT_TRUE(map->bSaveDataToHD->isEnabled());
    map->bSaveDataToHD->click();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(memo1Lines(), blockLines(2, 32));
    // The map is built again afterwards: nothing selected.
    EXPECT_EQ(map->getDataBlockRootNode(), nullptr);
    EXPECT_FALSE(map->bSaveDataToHD->isEnabled());
}

TEST_F(TfMainTransferTest, SelectedBlockAsksBeforeOverwritingAfterANewBlocksRun)
{
    answerRegistration(true);
    main->SaveAllNewSDData();
    map->showMap(true);
    selectBlock(1);
    dialogs.messages.clear();
    dialogs.answers = {false};
    map->bSaveDataToHD->click();
    EXPECT_EQ(dialogs.texts(), QStringList{transfertext::overwriteQuestion()});
    EXPECT_EQ(map->memo1->toPlainText(), QString());
}

TEST_F(TfMainTransferTest, SelectedBlockWithoutASelectionIsAnError)
{
    map->showMap(true);
    map->bSaveDataToHDClick();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.messages.first().text, QStringLiteral("Не выбран блок данных"));
}

} // namespace
} // namespace th::test
