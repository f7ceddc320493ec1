// A card data file cut short in the middle of a block and a database file cut
// short in the middle of a record: each command gives what the file still
// holds, says on its error stream which file is damaged and where, ends with
// exit code 1, and writes nothing where it does not belong.
#include "database/SimulatedTransfer.h"

#include "card/BlockWalk.h"
#include "database/BlockRecordStream.h"
#include "database/DbFile.h"
#include "database/DbFileDamage.h"
#include "database/LastRecordSearch.h"
#include "support/ProgramRun.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace th;
using namespace th::test;

namespace {

constexpr int kDays = 3; // one block a day
// cutCard keeps this many whole sectors from the second block's header sector on, and then
// kBytesIntoTheSector bytes of the next one.
constexpr int kSectorsIntoTheBlock = 5;
constexpr int kBytesIntoTheSector = 100;
// How far the database file runs into the noon record before it ends.
constexpr int kBytesIntoTheRecord = 7;

// SetUp builds the simulated card in memory together with the reference database file that a
// complete transfer of it yields; nothing is written to disk there, so each test writes its own
// cut copy.
class CutShortFilesTest : public ::testing::Test
{
protected:
    // Unlike a fresh card, the Data folder is made up front, so the commands meet an existing
    // database folder.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("card")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Data")));
        // options is declared before the other fields and is therefore already set when SetUp
        // reads it.
        simulated = CardSimulator(options).build();
        reference = referenceDbFile(simulated.bytes, options.instrumentNumber);
    }

    QString cardFolder() const { return root.filePath(QStringLiteral("card")); }
    QString cardFile() const { return cardFolder() + QStringLiteral("/TH_Data.bin"); }
    QString dataFolder() const { return root.filePath(QStringLiteral("Data")); }
    QString dbFile() const
    {
        return dataFolder() + QLatin1Char('/') + options.instrumentNumber + QStringLiteral(".THD");
    }

    // Truncates, so a second write to the same path leaves no tail from the first; the database
    // test relies on this when it writes the whole file and then its cut copy.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // --pdf-dir inside the root keeps the files that logbook and graph make inside the temporary
    // folder.
    ProgramRun run(const QStringList &arguments) const
    {
        return runThservice(QStringList{QStringLiteral("--settings"), root.filePath(QStringLiteral("thservice.ini")),
                                        QStringLiteral("--data"), dataFolder(), QStringLiteral("--pdf-dir"),
                                        root.filePath(QStringLiteral("pdf"))}
                            + arguments);
    }

    // The card file cut inside the second block's data sectors.
    qint64 cutCard()
    {
        // The kept length is (header + 5) sectors plus 100 bytes, so the header sector and the
        // four sectors after it are whole and the cut falls 100 bytes into the fifth; the header
        // sector is returned because the messages name it.
        const qint64 header = simulated.blocks.at(1).headerSector;
        const qint64 length = (header + kSectorsIntoTheBlock) * cardfile::kSectorSize + kBytesIntoTheSector;
        write(cardFile(), simulated.bytes.left(length));
        return header;
    }

    const SimulationOptions options = simulatedDays(kDays);
    QTemporaryDir root;
    SimulatedCard simulated;
    QByteArray reference;
};

TEST_F(CutShortFilesTest, CardFileCutInABlock)
{
    const qint64 cutBlock = cutCard();
    const qint64 cutLength = QFileInfo(cardFile()).size();
    // The damage message names the file and the header sector of the first block that could not be
    // read.
    const QString damage = QStringLiteral("Файл \"%1\" повреждён: блок данных в секторе %2 выходит за конец файла; "
                                          "блоки данных с этого сектора не прочитаны")
                               .arg(cardFile())
                               .arg(cutBlock);

    // The walk keeps the whole block before the cut, and says why it stopped.
    const BlockWalk walk = walkBlocks(cardFile());
    EXPECT_EQ(walk.blocks.size(), 1);
    EXPECT_EQ(walk.end, WalkEnd::PastEndOfFile);
    EXPECT_EQ(walkDamageText(walk, cardFile()), damage);
    // The cut block itself is refused whole rather than half transferred.
    try {
        BlockRecordStream(cardFile(), cutBlock, 0, 0).readThrough();
        // Reached only when readThrough returns without throwing, which would mean part of the cut
        // block was read.
        ADD_FAILURE() << "the cut block was read";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(cardFile())) << e.message().toStdString();
    }

    // map fails with exit code 1 and the damage message, yet still lists the whole first block as
    // not yet in the database.
    const ProgramRun map = run({QStringLiteral("map"), cardFolder()});
    EXPECT_EQ(map.code, 1);
    EXPECT_EQ(map.err.trimmed(), damage);
    EXPECT_EQ(map.out.filter(QStringLiteral("Данные с ТГ")),
              QStringList{QStringLiteral("1 Данные с ТГ №") + options.instrumentNumber
                          + QStringLiteral(" [нет в базе]")});

    // Block 1 lies wholly before the cut, so listing it succeeds with more lines than it has
    // readings; listing block 2 fails with the same message.
    const ProgramRun listWhole = run({QStringLiteral("list"), cardFolder(), QStringLiteral("1")});
    EXPECT_EQ(listWhole.code, 0) << listWhole.err.toStdString();
    EXPECT_GT(listWhole.out.size(), simulated.blocks.first().readingCount);
    const ProgramRun listCut = run({QStringLiteral("list"), cardFolder(), QStringLiteral("2")});
    EXPECT_EQ(listCut.code, 1);
    EXPECT_EQ(listCut.err.trimmed(), damage);

    // transfer writes the whole block before reporting the damage, so it exits with 1 yet still
    // says a block was written.
    const ProgramRun transfer =
        run({QStringLiteral("transfer"), cardFolder(), QStringLiteral("--location"), QStringLiteral("Склад №2"),
             QStringLiteral("--company"), QStringLiteral("ООО \"Ромашка\""), QStringLiteral("--person"),
             QStringLiteral("Иванов И.И.")});
    EXPECT_EQ(transfer.code, 1);
    EXPECT_EQ(transfer.err.trimmed(), damage);
    EXPECT_TRUE(transfer.out.contains(QStringLiteral("Блок успешно записан")));
    // The whole block is in the database, each reading in its slot; the cut one is not there at all.
    EXPECT_EQ(expectNothingMisplaced(bytesOf(dbFile()), reference), 2 * simulated.blocks.first().readingCount);
    // Only the whole block is marked; the file keeps its length.
    const BlockWalk after = walkBlocks(cardFile());
    ASSERT_EQ(after.blocks.size(), 1);
    EXPECT_TRUE(after.blocks.first().header.isRecorded());
    EXPECT_EQ(QFileInfo(cardFile()).size(), cutLength);
    // From the cut block's header sector to the end, the file equals the simulated bytes, so the
    // cut block was neither marked nor changed.
    EXPECT_EQ(bytesOf(cardFile()).mid(cutBlock * cardfile::kSectorSize),
              simulated.bytes.mid(cutBlock * cardfile::kSectorSize, cutLength - cutBlock * cardfile::kSectorSize));
}

TEST_F(CutShortFilesTest, DatabaseFileCutInARecord)
{
    // Cut at noon of the second day, seven bytes into that minute's record.
    const SimulatedBlock &second = simulated.blocks.at(1);
    // The whole reference is written first, because slotOffset needs the production minute read
    // from the file's header.
    write(dbFile(), reference);
    const DeviceMinute productionMinute = DbFile(dbFile()).readProductionMinute();
    // The second block's first minute plus half a day's minutes is noon of the second day.
    const DeviceMinute noon = second.firstMinute + kMinutesPerDay / 2;
    // cutAt ends 7 bytes into the noon record, so the file stops mid-record.
    const qint64 cutAt = dbfile::slotOffset(noon, productionMinute) + kBytesIntoTheRecord;
    write(dbFile(), reference.left(cutAt));
    // The address in the message is where the cut record starts, cutAt − 7, in upper-case hex: a
    // start at 4096 would read 0x1000.
    const QString damage = QStringLiteral("Файл базы данных %1 повреждён: он обрывается посреди записи по адресу 0x%2; "
                                          "эта запись не прочитана")
                               .arg(dbFile(), QString::number(cutAt - kBytesIntoTheRecord, 16).toUpper());
    EXPECT_EQ(dbFileDamageText(dbFile()), damage);

    // The last record is the last whole one, never one pieced together across the cut.
    EXPECT_EQ(DbFile(dbFile()).readLastRecord().minute, noon - 1);
    EXPECT_EQ(lastNonEmptyMinute(dbFile()), noon - 1);

    // The second simulated day in ISO form, as table and graph take it.
    const QString day2 = QDate(2019, 2, 10).toString(Qt::ISODate);
    // Each case holds the arguments of one command and a check of that command's standard output.
    struct Case
    {
        QStringList arguments;
        std::function<void(const ProgramRun &)> check;
    };
    const Case cases[] = {
        {{QStringLiteral("structure"), options.instrumentNumber},
         [&](const ProgramRun &r) {
             // Only one block end appears, and it is at 11:59, the last whole minute before the
             // cut.
             EXPECT_EQ(r.out.filter(QStringLiteral("Время конца блока")).size(), 1);
             EXPECT_TRUE(r.out.filter(QStringLiteral("Время конца блока")).first().contains(QStringLiteral("11:59")));
         }},
        {{QStringLiteral("table"), options.instrumentNumber, day2},
         [&](const ProgramRun &r) { EXPECT_EQ(r.out.size(), kMinutesPerDay / 2); }},
        {{QStringLiteral("details"), options.instrumentNumber},
         [&](const ProgramRun &r) {
             // The period that details shows ends on the day of the cut.
             EXPECT_TRUE(r.out.contains(QStringLiteral("по: 10.02.2019"))) << r.out.join(u'\n').toStdString();
         }},
        {{QStringLiteral("logbook"), options.instrumentNumber, QStringLiteral("--from"), QStringLiteral("2019-02-09"),
          QStringLiteral("--to"), QStringLiteral("2019-02-11")},
         [&](const ProgramRun &r) {
             // logbook and graph each print one line, the path of the file they made, and that
             // file exists.
             ASSERT_EQ(r.out.size(), 1);
             EXPECT_TRUE(QFileInfo(r.out.first()).isFile());
         }},
        {{QStringLiteral("graph"), options.instrumentNumber, QStringLiteral("--day"), day2},
         [&](const ProgramRun &r) {
             ASSERT_EQ(r.out.size(), 1);
             EXPECT_TRUE(QFileInfo(r.out.first()).isFile());
         }},
    };
    // Every command exits with 1 and gives the same damage message, yet still shows what comes
    // before the cut.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err.trimmed(), damage);
        c.check(r);
    }
    // Even commands that make output files must leave the damaged database file byte for byte as
    // it was.
    EXPECT_EQ(bytesOf(dbFile()), reference.left(cutAt)) << "nothing was written to the damaged file";
}

TEST_F(CutShortFilesTest, DatabaseFileCutInItsHeader)
{
    // Half a header is too short to hold the header at all, so the message here gives no record
    // address; the test checks only that the file is named as damaged.
    write(dbFile(), reference.left(dbfile::kHeaderSize / 2));
    for (const QStringList &arguments :
         {QStringList{QStringLiteral("structure"), options.instrumentNumber},
          QStringList{QStringLiteral("table"), options.instrumentNumber, QStringLiteral("2019-02-10")},
          QStringList{QStringLiteral("details"), options.instrumentNumber},
          QStringList{QStringLiteral("graph"), options.instrumentNumber, QStringLiteral("--day"),
                      QStringLiteral("2019-02-10")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProgramRun r = run(arguments);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(dbFile() + QStringLiteral(" повреждён"))) << r.err.toStdString();
    }
}

} // namespace
