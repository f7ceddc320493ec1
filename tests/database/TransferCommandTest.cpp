/*
 * Runs the thservice program as a child process against a card folder that SetUp fills with its
 * simulate command. Each test checks the transfer, devices, details and map commands through their
 * exit codes, standard output lines and standard error. Every run in a test gets the same settings
 * file and data folder inside one temporary directory, so later runs see the database that earlier
 * ones wrote. recordedFlags reads the card file back with walkBlocks to see which block headers a
 * transfer marked as recorded. The damage tests write straight into TH_Data.bin at a header's byte
 * offset before transferring.
 */
#include "card/BlockWalk.h"
#include "support/BuildTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace th;

namespace {

// Result of one program run: the exit code, standard output split into lines, and standard error
// kept whole.
struct CommandRun
{
    int code = -1;
    QStringList out;
    QString err;
};

class TransferCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Every test starts from a card simulated over two days from 2019-03-01, which the tests
        // below expect to hold two blocks; changing the day count changes their expected lines and
        // flag lists.
        ASSERT_EQ(run({QStringLiteral("simulate"), card(), QStringLiteral("--days"), QStringLiteral("2"),
                       QStringLiteral("--start"), QStringLiteral("2019-03-01")})
                      .code,
                  0);
    }

    QString card() const { return root.filePath(QStringLiteral("card")); }
    QString data() const { return root.filePath(QStringLiteral("Data")); }

    CommandRun run(const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        // The settings and data options go before the command's own arguments, so all commands in
        // one test share a single settings file and database folder.
        process.start(test::thserviceProgram(),
                      QStringList{QStringLiteral("--settings"), root.filePath(QStringLiteral("thservice.ini")),
                                  QStringLiteral("--data"), data()}
                          + arguments);
        // A run that takes longer than 60 seconds fails the test, but the exit code and output the
        // process has are still collected below.
        EXPECT_TRUE(process.waitForFinished(60'000));
        CommandRun r;
        r.code = process.exitCode();
        r.out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
        // Output that ends in a newline leaves an empty last element after split; dropping it lets
        // tests compare whole line lists. Empty output splits into one empty string, which is
        // dropped too, so it becomes an empty list, as the devices check relies on.
        if (r.out.last().isEmpty())
            r.out.removeLast();
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    // One flag per block that walkBlocks finds in the card's data file, in card order, true where
    // the header marks the block as recorded.
    QList<bool> recordedFlags() const
    {
        QList<bool> flags;
        for (const WalkedBlock &b : walkBlocks(QDir(card()).filePath(QStringLiteral("TH_Data.bin"))).blocks)
            flags << b.header.isRecorded();
        return flags;
    }

    QTemporaryDir root;
};

const QString kNumber = QStringLiteral("TH-01_____001234");
// The prompt for registering an unknown instrument; the program prints it followed by its own
// answer, Yes or No.
const QString kRegister =
    QStringLiteral("Термогигрометр TH-01_____001234 в базе данных отсутствует. Зарегистрировать его?");
const QStringList kRegistration{QStringLiteral("--location"), QStringLiteral("Склад"),    QStringLiteral("--company"),
                                QStringLiteral("ООО"),        QStringLiteral("--person"), QStringLiteral("Иванов")};

} // namespace

TEST_F(TransferCommandTest, WithoutRegistrationOptionsNewInstrumentsAreDeclined)
{
    // Without location, company and person the program answers No to the prompt for each of the
    // two blocks. The summary still says 2 blocks were written, yet no block is marked and no
    // device is listed.
    const CommandRun r = run({QStringLiteral("transfer"), card()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, (QStringList{kRegister + QStringLiteral(" Нет"), kRegister + QStringLiteral(" Нет"),
                                  QStringLiteral("ПЕРЕНОС ДАННЫХ ЗАВЕРШЁН"),
                                  QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: 2.")}));
    EXPECT_EQ(recordedFlags(), (QList<bool>{false, false}));
    EXPECT_TRUE(run({QStringLiteral("devices")}).out.isEmpty());
}

TEST_F(TransferCommandTest, TransferRegistersThenListsAndShowsTheInstrument)
{
    const CommandRun r = run(QStringList{QStringLiteral("transfer"), card()} + kRegistration);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // One prompt line, five lines for each of the two blocks, and two closing lines.
    ASSERT_EQ(r.out.size(), 1 + 5 + 5 + 2);
    EXPECT_EQ(r.out.at(0), kRegister + QStringLiteral(" Да"));
    EXPECT_EQ(r.out.at(2), QStringLiteral("Начата запись блока №1"));
    EXPECT_EQ(r.out.at(3), QStringLiteral("Блок данных с Термогигрометра TH-01_____001234  (начало блока 01.03.2019) "
                                          "длина записанного блока - 23040 байт"));
    EXPECT_EQ(r.out.at(7), QStringLiteral("Начата запись блока №2"));
    EXPECT_EQ(r.out.last(), QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: 2."));
    EXPECT_EQ(recordedFlags(), (QList<bool>{true, true}));

    EXPECT_EQ(run({QStringLiteral("devices")}).out, QStringList{kNumber});
    const CommandRun details = run({QStringLiteral("details"), kNumber});
    EXPECT_EQ(details.code, 0) << details.err.toStdString();
    EXPECT_EQ(details.out,
              (QStringList{QStringLiteral("Номер ТермоГигрометра: TH-01_____001234"),
                           QStringLiteral("Месторасположение ТермоГигрометра: Склад"),
                           QStringLiteral("Название организации: ООО"), QStringLiteral("Ответственное лицо: Иванов"),
                           QStringLiteral("Следущая поверка: 01.12.2020"),
                           QStringLiteral("Датчики: Внутренний Внешний"), QStringLiteral("Данные с: 01.03.2019"),
                           QStringLiteral("по: 02.03.2019")}));

    // Both blocks are now marked recorded, so a plain transfer has nothing new; asking for block 2
    // alone answers No to rewriting it unless --overwrite is given.
    const CommandRun again = run({QStringLiteral("transfer"), card()});
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, QStringList{QStringLiteral("Нет новых блоков для сохранения на ПК")});

    const CommandRun one = run({QStringLiteral("transfer"), card(), QStringLiteral("--block"), QStringLiteral("2")});
    EXPECT_EQ(one.out, QStringList{QStringLiteral("Блок уже отмечен как записанный. Перезаписать его? Нет")});
    const CommandRun overwrite = run({QStringLiteral("transfer"), card(), QStringLiteral("--block"),
                                      QStringLiteral("2"), QStringLiteral("--overwrite")});
    EXPECT_EQ(overwrite.out.first(), QStringLiteral("Блок уже отмечен как записанный. Перезаписать его? Да"));
    EXPECT_EQ(overwrite.out.at(2), QStringLiteral("Начата запись блока №2"));
}

TEST_F(TransferCommandTest, BadUseAndErrorsGiveTheirExitCodes)
{
    struct Case
    {
        QStringList arguments;
        int code;
    };
    // Exit code 2 is for bad usage: a missing argument, --block with --all, block 0, a
    // registration option given alone, an extra argument. Exit code 1 is for failures on valid
    // usage: block 3 of a two-block card, a missing card folder, an unregistered or path-like
    // number. Each case must also write to standard error.
    const QList<Case> cases = {
        {{QStringLiteral("transfer")}, 2},
        {{QStringLiteral("transfer"), card(), QStringLiteral("--block"), QStringLiteral("1"), QStringLiteral("--all")},
         2},
        {{QStringLiteral("transfer"), card(), QStringLiteral("--block"), QStringLiteral("0")}, 2},
        {{QStringLiteral("transfer"), card(), QStringLiteral("--location"), QStringLiteral("Склад")}, 2},
        {{QStringLiteral("transfer"), card(), QStringLiteral("--block"), QStringLiteral("3")}, 1},
        {{QStringLiteral("transfer"), root.filePath(QStringLiteral("absent"))}, 1},
        {{QStringLiteral("details")}, 2},
        {{QStringLiteral("details"), kNumber}, 1},
        {{QStringLiteral("details"), QStringLiteral("../x")}, 1},
        {{QStringLiteral("devices"), QStringLiteral("extra")}, 2},
    };
    for (const Case &c : cases) {
        const CommandRun r = run(c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // None of the failing runs may mark a block.
    EXPECT_EQ(recordedFlags(), (QList<bool>{false, false}));
}

// The card's file is damaged after its first block: the run transfers the
// first block and says that it could not read all of them, never that all
// blocks were written.
TEST_F(TransferCommandTest, ADamagedBlockHeaderEndsTheRunWithoutClaimingEveryBlock)
{
    const QString cardFile = QDir(card()).filePath(QStringLiteral("TH_Data.bin"));
    const qint64 second = walkBlocks(cardFile).blocks.at(1).headerSector;
    QFile file(cardFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Sectors are 512 bytes, so the header's sector number times 512 is its byte offset in the
    // file.
    ASSERT_TRUE(file.seek(second * 512 + 8));
    ASSERT_EQ(file.write(QByteArray(4, '\0')), 4); // block length 0
    file.close();

    const CommandRun r = run(QStringList{QStringLiteral("transfer"), card()} + kRegistration);
    // Reaching the damaged header makes the exit code 1 even though the first block was written;
    // the message names the file and the damaged sector.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.trimmed(), QStringLiteral("Файл \"%1\" повреждён: в заголовке блока данных в секторе %2 длина "
                                              "блока 0; блоки данных с этого сектора не прочитаны")
                                   .arg(cardFile)
                                   .arg(second));
    EXPECT_EQ(r.out.at(2), QStringLiteral("Начата запись блока №1"));
    EXPECT_EQ(r.out.mid(r.out.size() - 2),
              (QStringList{QStringLiteral("ПЕРЕНОС ДАННЫХ ЗАВЕРШЁН"),
                           QStringLiteral(
                               "ЗАПИСАНЫ НЕ ВСЕ БЛОКИ: карта прочитана не до конца. Всего записано блоков: 1.")}));
    for (const QString &line : r.out)
        EXPECT_FALSE(line.contains(QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО")));
    // The walk also stops at the zeroed length, so it finds one block, now marked recorded.
    EXPECT_EQ(recordedFlags(), QList<bool>{true});

    // With nothing new left before the damage, the run still ends with what it could not read.
    const CommandRun again = run({QStringLiteral("transfer"), card()});
    // The damage is reported again with exit code 1 even though no new block comes before it.
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.out, QStringList{QStringLiteral("Нет новых блоков для сохранения на ПК")});
    EXPECT_TRUE(again.err.contains(QStringLiteral("блоки данных с этого сектора не прочитаны")));
}

// A flags byte of 2 has bit 0 clear: the block is not transferred yet, though
// the card map, which counts any nonzero byte, shows it as written.
TEST_F(TransferCommandTest, AFlagsByteOfTwoIsABlockNotYetTransferred)
{
    const QString cardFile = QDir(card()).filePath(QStringLiteral("TH_Data.bin"));
    const QList<WalkedBlock> blocks = walkBlocks(cardFile).blocks;
    QFile file(cardFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    for (const WalkedBlock &b : blocks) {
        // Offset 12 in each header holds the flags byte; 2 is written into every block's header.
        ASSERT_TRUE(file.seek(b.headerSector * 512 + 12));
        ASSERT_EQ(file.write(QByteArray(1, '\2')), 1);
    }
    file.close();
    const CommandRun map = run({QStringLiteral("map"), card()});
    EXPECT_EQ(map.out.count(QStringLiteral("  Блок данных был записан на диск -      Да")), 2);

    const CommandRun r = run(QStringList{QStringLiteral("transfer"), card()} + kRegistration);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The transfer still takes both blocks, and the details end on the second day, so the second
    // block's data reached the database.
    EXPECT_EQ(r.out.last(), QStringLiteral("ВСЕ БЛОКИ ЗАПИСАНЫ УСПЕШНО. Всего записано блоков: 2."));
    EXPECT_EQ(run({QStringLiteral("details"), kNumber}).out.last(), QStringLiteral("по: 02.03.2019"));
}
