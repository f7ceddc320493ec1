/*
 * Builds the fixed scene shared by the crash tests. It makes a four-block card image, a table of
 * the operations to interrupt with each one's command line and expected recorded flags, and the
 * starting folder states. Those states are made once by running thservice and then kept in memory.
 * Tests take a CrashScene for its temporary paths. stateBefore gives the FolderState to write into
 * its work folder, an operation's arguments function gives the command, and recordedFlags reads
 * back which card blocks are marked.
 */
#include "CrashScene.h"

#include "database/TransferTestCard.h"

#include "card/BlockWalk.h"
#include "card/CardFileBuilder.h"
#include "support/BuildTree.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <map>

namespace th::test {

const QString CrashScene::kFirstInstrument = QStringLiteral("TH-01_____000001");
const QString CrashScene::kSecondInstrument = QStringLiteral("TH-02_____000002");

namespace {

// The card file's key in a FolderState: relative to the work folder, without a leading '/'.
const QString kCardFileInWork = QStringLiteral("card/TH_Data.bin");

TestInstrument instrumentNumbered(const QString &number)
{
    // Made early in 2015, so a file's slots and transfer copies lie in its first megabyte.
    TestInstrument instrument;
    instrument.number = number;
    instrument.production = QDate(2015, 1, 5);
    instrument.internalProduction = QDate(2015, 1, 2);
    instrument.externalProduction = QDate(2015, 1, 3);
    return instrument;
}

// Only thservice commands get these options. Operations run by crash_operation build their own
// argument lists.
QStringList thserviceArguments(const CrashScene &scene, const QStringList &command)
{
    return QStringList{QStringLiteral("--settings"), scene.settings(), QStringLiteral("--data"), scene.data()}
           + command;
}

QStringList registration()
{
    // The registration values a transfer needs when an instrument is not yet registered. They
    // include Cyrillic text and double quotes.
    return {QStringLiteral("--location"),      QStringLiteral("Склад №2"), QStringLiteral("--company"),
            QStringLiteral("ООО \"Ромашка\""), QStringLiteral("--person"), QStringLiteral("Иванов И.И.")};
}

} // namespace

CrashScene::CrashScene()
{
    // EXPECT rather than ASSERT, so a missing temporary folder is reported but the constructor
    // still returns.
    EXPECT_TRUE(m_root.isValid());
}

QByteArray CrashScene::cardBytes()
{
    struct Block
    {
        // Refers to one of the two static instrument numbers, which outlive this array.
        const QString &number;
        QDate day;
        int readings;
    };
    // The blocks are listed in card order, and --block numbers count from 1 in this order.
    // NewInstrumentOneBlock's "--block 2" therefore expects only the second flag to be set.
    const Block blocks[kBlockCount] = {
        {kFirstInstrument, QDate(2015, 1, 10), 150},
        {kFirstInstrument, QDate(2015, 1, 11), 20},
        {kSecondInstrument, QDate(2015, 1, 11), 60},
        {kFirstInstrument, QDate(2015, 1, 12), 100},
    };
    CardFileBuilder builder;
    for (const Block &b : blocks) {
        const QList<Word48> words = wordsFrom(minuteOf(b.day, 8), b.readings);
        builder.appendBlock(headerFor(instrumentNumbered(b.number), words), words);
    }
    // The builder is asked for the image at 64 card sectors.
    return builder.bytes(64 * cardfile::kSectorSize);
}

const QList<CrashOperation> &crashOperations()
{
    // Built on the first call and shared afterwards. recordedAfter lists one flag per card block.
    // The Clear operation expects an empty list because no blocks can be walked on a cleared card.
    static const QList<CrashOperation> operations = {
        {"NewInstrumentsAllNewBlocks",
         "transfer of all new blocks, registering both instruments",
         Before::NothingRegistered,
         false,
         [](const CrashScene &s) {
             return thserviceArguments(s, QStringList{QStringLiteral("transfer"), s.card()} + registration());
         },
         {true, true, true, true}},
        {"NewInstrumentOneBlock",
         "transfer of one block, registering its instrument",
         Before::NothingRegistered,
         false,
         [](const CrashScene &s) {
             return thserviceArguments(s, QStringList{QStringLiteral("transfer"), s.card(), QStringLiteral("--block"),
                                                      QStringLiteral("2")}
                                              + registration());
         },
         {false, true, false, false}},
        {"RegisteredAllNewBlocks",
         "transfer of all new blocks of registered instruments",
         Before::Registered,
         false,
         [](const CrashScene &s) {
             return thserviceArguments(s, {QStringLiteral("transfer"), s.card()});
         },
         {true, true, true, true}},
        {"RegisteredOneBlock",
         "transfer of one block of a registered instrument",
         Before::Registered,
         false,
         [](const CrashScene &s) {
             return thserviceArguments(s, {QStringLiteral("transfer"), s.card(), QStringLiteral("--block"),
                                           QStringLiteral("4")});
         },
         {true, false, true, true}},
        {"AllBlocks",
         "transfer of all blocks, recorded ones too",
         Before::Registered,
         false,
         [](const CrashScene &s) {
             return thserviceArguments(s, {QStringLiteral("transfer"), s.card(), QStringLiteral("--all")});
         },
         {true, true, true, true}},
        {"HeaderEdit",
         "edit of an instrument's location, organisation and person",
         Before::Registered,
         true,
         [](const CrashScene &s) {
             // The header edit names the first instrument's database file directly: the data
             // folder, its number and ".THD".
             return QStringList{QStringLiteral("edit"),
                                s.data() + QLatin1Char('/') + CrashScene::kFirstInstrument + QStringLiteral(".THD"),
                                QStringLiteral("Холодильная камера №4"), QStringLiteral("АО \"Василёк\""),
                                QStringLiteral("Петрова А.С.")};
         },
         {true, false, true, false}},
        {"Unmark",
         "clearing of a block's recorded flag",
         Before::Registered,
         true,
         [](const CrashScene &s) {
             // Starting from the Registered flags (1 and 3 set), clearing block 3 leaves only
             // block 1 recorded.
             return QStringList{QStringLiteral("unmark"), s.cardFile(), QStringLiteral("3")};
         },
         {true, false, false, false}},
        {"Clear",
         "clearing of the card",
         Before::Registered,
         false,
         [](const CrashScene &s) {
             return thserviceArguments(s, {QStringLiteral("clear"), s.card(), QStringLiteral("--yes")});
         },
         {}},
    };
    return operations;
}

QString programOf(const CrashOperation &operation)
{
    return operation.driver ? test::crashOperationProgram() : test::thserviceProgram();
}

std::string printed(const ProgramRun &run)
{
    // Output lines are joined by newlines and followed by the error stream, as one string for
    // gtest's message.
    return (run.out.join(QLatin1Char('\n')) + QLatin1Char('\n') + run.err).toStdString();
}

QProcessEnvironment withSanitizerOption(QProcessEnvironment env, const QString &option)
{
    const QString options = env.value(QStringLiteral("ASAN_OPTIONS"));
    // ASAN_OPTIONS separates entries with ':', so "a=1" plus "b=2" becomes "a=1:b=2". An empty
    // value takes the option alone.
    env.insert(QStringLiteral("ASAN_OPTIONS"), options.isEmpty() ? option : options + QLatin1Char(':') + option);
    return env;
}

const FolderState &stateBefore(Before before)
{
    // Cached per process, so every test case with the same starting point reuses one folder state
    // instead of rerunning thservice.
    static std::map<Before, FolderState> states;
    const auto found = states.find(before);
    if (found != states.end())
        return found->second;
    // A throwaway scene whose folder serves only while the state is built. The state is then held
    // in memory.
    CrashScene scene;
    FolderState state;
    // Folder entries end in '/' with empty content, matching what FolderState::read produces.
    state.files.insert(QStringLiteral("card/"), {});
    state.files.insert(kCardFileInWork, CrashScene::cardBytes());
    state.files.insert(QStringLiteral("Data/"), {});
    if (before == Before::Registered) {
        state.writeTo(scene.work());
        // Block 1 belongs to the first instrument and block 3 to the second, so these two
        // transfers register both instruments. They run in this order.
        for (const char *block : {"1", "3"}) {
            const ProgramRun run = runThservice(
                thserviceArguments(scene, QStringList{QStringLiteral("transfer"), scene.card(),
                                                      QStringLiteral("--block"), QString::fromLatin1(block)}
                                              + registration()));
            EXPECT_EQ(run.code, 0) << printed(run);
        }
        // The read captures both the data folder the transfers wrote and the card with blocks 1
        // and 3 now recorded.
        state = FolderState::read(scene.work());
    }
    // std::map keeps references valid across later insertions, so the reference returned here
    // stays usable.
    return states.emplace(before, state).first->second;
}

QList<bool> recordedFlags(const FolderState &state)
{
    // A copy, because QBuffer needs a non-const QByteArray.
    QByteArray bytes = state.files.value(kCardFileInWork);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QList<bool> flags;
    // One flag per walked block, in card order. An image with no blocks gives an empty list.
    for (const WalkedBlock &block : walkBlocks(buffer).blocks)
        flags << block.header.isRecorded();
    return flags;
}

} // namespace th::test
