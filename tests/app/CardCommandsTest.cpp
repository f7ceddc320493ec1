// The card commands run as the program: drives, card-info and map on card
// folders, and the demo card.
#include "card/CardMapFixture.h"
#include "card/BlockRecordedFlag.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace th {
namespace {

using test::CardMapFixture;

using test::ProgramRun;

// Runs the built program with the given arguments. The environment defaults to the caller's, and
// DemoCard passes a changed one.
ProgramRun thservice(const QStringList &arguments,
                     const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return test::runThservice(arguments, env);
}

// The program prints canonical paths, with symbolic links resolved, so expectations are built the
// same way. A path that does not exist gives an empty string.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The card folder, dir from CardMapFixture, receives the threeBlocks image, while data is a
// separate folder used as the database.
struct CardCommands : ::testing::Test, CardMapFixture
{
    QTemporaryDir data;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(data.isValid());
        write(threeBlocks().bytes());
        // An empty .THD file for the first instrument is enough to count it as registered, so only
        // the second instrument's block is marked "[нет в базе]". The file is closed when it goes
        // out of scope.
        QFile registered(QDir(data.path()).filePath(kFirstInstrument + QStringLiteral(".THD")));
        ASSERT_TRUE(registered.open(QIODevice::WriteOnly));
    }
    QString card() const { return canonical(dir.path()); }
    // Only map is given the data folder; card-info is run without it.
    QStringList withData(QStringList arguments) const { return arguments << QStringLiteral("--data") << data.path(); }
};

TEST_F(CardCommands, MapPrintsTheTreeWithStateSuffixes)
{
    const ProgramRun run = thservice(withData({QStringLiteral("map"), card()}));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 4 + 3 * 21);
    EXPECT_EQ(run.out.mid(0, 6), QStringList({
                                     QStringLiteral("Файл \"") + card() + QStringLiteral("/TH_Data.bin\""),
                                     "  Начальный сектор файла - 0",
                                     "  Последний сектор файла - 8",
                                     "  Занято секторов - 7",
                                     "1 Данные с ТГ №TH-01_____001234",
                                     "  Время начала блока - 09.02.2019 10:05:00",
                                 }));
    // Block 2 belongs to the second instrument, which has no .THD file.
    EXPECT_EQ(run.out.at(4 + 21), QStringLiteral("2 Данные с ТГ №TH-02_____005678 [нет в базе]"));
    // Block 3 is registered but not recorded. Block 1 carries no suffix at all.
    EXPECT_EQ(run.out.at(4 + 42), QStringLiteral("3 Данные с ТГ №TH-01_____001234 [не записан]"));
    // Eight lines into a block comes the sensor number.
    EXPECT_EQ(run.out.at(4 + 42 + 8), QStringLiteral("    Номер датчика - SI-IN_____001234"));
    EXPECT_EQ(run.out.last(), QStringLiteral("  Блок данных был записан на диск -      Нет"));
}

TEST_F(CardCommands, MapFollowsRecordedFlagsAndTheDataFolder)
{
    // After a recorded flag is set on the card file and the second instrument is registered, block
    // 3 loses its suffix, and block 2 shows "[не записан]" in place of "[нет в базе]".
    setDataBlockRecorded(cardPath(), 5, true);
    QFile second(QDir(data.path()).filePath(kSecondInstrument + QStringLiteral(".THD")));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.close();
    const ProgramRun run = thservice(withData({QStringLiteral("map"), card()}));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Keeps only the block heading lines.
    const QStringList blocks = run.out.filter(QStringLiteral("Данные с ТГ"));
    EXPECT_EQ(blocks, QStringList({"1 Данные с ТГ №TH-01_____001234", "2 Данные с ТГ №TH-02_____005678 [не записан]",
                                   "3 Данные с ТГ №TH-01_____001234"}));
}

TEST_F(CardCommands, CardInfoPrintsTheSelectionLines)
{
    const ProgramRun run = thservice({QStringLiteral("card-info"), card()});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 4);
    // The size and number vary by machine, so the pattern fixes only the shape: path, a
    // one-decimal size in Gb with a comma, then '#' and digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Выбрано <") + QRegularExpression::escape(card())
                                   + QStringLiteral(" \\d+,\\d Gb, #\\d+>$"))
                    .match(run.out.first())
                    .hasMatch())
        << run.out.first().toStdString();
    EXPECT_EQ(run.out.mid(1),
              QStringList({"Начальный сектор файла - 0", "Последний сектор файла - 8", "Занято секторов - 7"}));
}

TEST_F(CardCommands, UninitialisedCardExitsWithThree)
{
    QByteArray bytes = read();
    // Changing the first byte makes the card header unrecognised.
    bytes[0] = 'X'; // the header text differs
    write(bytes);
    const ProgramRun info = thservice({QStringLiteral("card-info"), card()});
    // Exit code 3: card-info still prints its selection line and then the message on standard
    // output.
    EXPECT_EQ(info.code, 3);
    ASSERT_EQ(info.out.size(), 2);
    EXPECT_TRUE(info.out.first().startsWith(QStringLiteral("Выбрано <") + card()));
    EXPECT_EQ(info.out.last(), QStringLiteral("SD карта не инициализирована"));

    const ProgramRun map = thservice(withData({QStringLiteral("map"), card()}));
    EXPECT_EQ(map.code, 3);
    // map with the same card prints nothing on standard output and reports on standard error
    // instead.
    EXPECT_TRUE(map.out.isEmpty());
    EXPECT_TRUE(map.err.contains(QStringLiteral("SD карта не инициализирована"))) << map.err.toStdString();
}

TEST_F(CardCommands, UnknownCardOrBadUsage)
{
    const ProgramRun missing = thservice({QStringLiteral("map"), dir.filePath(QStringLiteral("absent"))});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("не найдена"))) << missing.err.toStdString();
    // Exit 1 is for a card that is not found. Exit 2 is for bad usage: map without a card,
    // card-info with two cards, or drives with a card argument.
    EXPECT_EQ(thservice({QStringLiteral("map")}).code, 2);
    EXPECT_EQ(thservice({QStringLiteral("card-info"), card(), card()}).code, 2);
    EXPECT_EQ(thservice({QStringLiteral("drives"), card()}).code, 2);
}

TEST_F(CardCommands, DrivesListsNamedDevicesThenCardFolders)
{
    // A 1 MiB image is listed as "0,0 Gb".
    const QString image = canonical(data.path()) + QStringLiteral("/card.img");
    QFile imageFile(image);
    ASSERT_TRUE(imageFile.open(QIODevice::WriteOnly));
    ASSERT_TRUE(imageFile.resize(1 << 20));
    imageFile.close();

    // --card adds a card folder and --device adds a device image. drives lists named devices
    // before card folders, so the device is second to last and the folder last.
    const ProgramRun run =
        thservice({QStringLiteral("--card"), card(), QStringLiteral("--device"), image, QStringLiteral("drives")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    ASSERT_GE(run.out.size(), 2);
    const QRegularExpression device(QStringLiteral("^") + QRegularExpression::escape(image)
                                    + QStringLiteral(" 0,0 Gb, #(\\d+)$"));
    const QRegularExpression folder(QStringLiteral("^") + QRegularExpression::escape(card())
                                    + QStringLiteral(" \\d+,\\d Gb, #(\\d+)$"));
    const auto deviceMatch = device.match(run.out.at(run.out.size() - 2));
    const auto folderMatch = folder.match(run.out.last());
    ASSERT_TRUE(deviceMatch.hasMatch()) << run.out.join(u'\n').toStdString();
    ASSERT_TRUE(folderMatch.hasMatch()) << run.out.join(u'\n').toStdString();
    // The folder's number is one more than the device's, so numbers follow listing order.
    EXPECT_EQ(folderMatch.captured(1).toInt(), deviceMatch.captured(1).toInt() + 1);
}

TEST(DemoCard, OfferedWhenNoCardIsPresentAndKeptBetweenRuns)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME points at a temporary folder, so the demo card is made there and not in the
    // user's data.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    // If plain drives lists anything, a card is present and no demo card is offered, so the test
    // cannot run.
    if (!thservice({QStringLiteral("drives")}, env).out.isEmpty())
        GTEST_SKIP() << "skipped: this machine has a card present, so no demo card is offered";

    const ProgramRun run = thservice({QStringLiteral("--demo"), QStringLiteral("drives")}, env);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QString folder = canonical(home.path()) + QStringLiteral("/thservice/demo-card");
    ASSERT_EQ(run.out.size(), 1);
    EXPECT_TRUE(run.out.first().startsWith(folder + u' ')) << run.out.first().toStdString();

    QTemporaryDir data;
    const ProgramRun map = thservice({QStringLiteral("map"), folder, QStringLiteral("--data"), data.path()}, env);
    ASSERT_EQ(map.code, 0) << map.err.toStdString();
    // With an empty data folder, all six demo blocks are "[нет в базе]".
    EXPECT_EQ(map.out.filter(QStringLiteral("[нет в базе]")).size(), 6);

    // What was done with the demo card stays: it is not written again.
    const QString file = folder + QStringLiteral("/TH_Data.bin");
    // The recorded flag changes the card file. A second --demo run must keep that change, listing
    // the same line and leaving the bytes unchanged.
    setDataBlockRecorded(file, 1, true);
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    EXPECT_EQ(thservice({QStringLiteral("--demo"), QStringLiteral("drives")}, env).out, run.out);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_TRUE(after.readAll() == bytes);
}

} // namespace
} // namespace th
