// A power cut, not only a killed program: the registration and the transfer
// run once with the recorder preloaded, and every state that a cut at any
// moment can leave on the disk must hold no database file without its whole
// header, and must lead a second, undisturbed run to the end an undisturbed
// run reaches: the same database files (their last write time aside), every
// block recorded as the operation records it, and nothing else in the data
// folder. The disk simulated is a journalling file system in ordered mode
// with delayed allocation (ext4's defaults) under a write-back cache that
// tears unflushed writes at 512-byte sectors; PowerCutDisk.h gives the model
// and how the states tried are bounded.
#include "CrashScene.h"
#include "PowerCutDisk.h"

#include "app/CommandLine.h"
#include "common/Clock.h"
#include "database/DbFileLayout.h"
#include "support/BuildTree.h"

#include <QFileInfo>
#include <QTextStream>

#include <gtest/gtest.h>

#include <iostream>
#include <sys/stat.h>

using namespace th;
using namespace th::test;

namespace {

constexpr std::uint32_t kSeed = 20261215;
constexpr int kSamplesPerPrefix = 3;

const char *const kOperations[] = {"NewInstrumentsAllNewBlocks", "NewInstrumentOneBlock", "RegisteredAllNewBlocks"};

const CrashOperation &operationWithId(const char *id)
{
    for (const CrashOperation &op : crashOperations()) {
        if (QLatin1String(op.id) == QLatin1String(id))
            return op;
    }
    ADD_FAILURE() << "no operation " << id;
    return crashOperations().first();
}

QHash<QString, quint64> inodesOf(const QString &root, const FolderState &state)
{
    QHash<QString, quint64> inodes;
    for (auto it = state.files.cbegin(); it != state.files.cend(); ++it) {
        struct stat info = {};
        if (!it.key().endsWith(QLatin1Char('/'))
            && ::stat(QFile::encodeName(root + '/' + it.key()).constData(), &info) == 0)
            inodes.insert(it.key(), info.st_ino);
    }
    return inodes;
}

QProcessEnvironment recordingEnvironment(const QString &root, const QString &log)
{
    // A sanitizer build wants its runtime loaded first; the recorder is built without one.
    QProcessEnvironment env =
        withSanitizerOption(QProcessEnvironment::systemEnvironment(), QStringLiteral("verify_asan_link_order=0"));
    env.insert(QStringLiteral("LD_PRELOAD"), test::powerCutRecorderLibrary());
    env.insert(QStringLiteral("POWERCUT_ROOT"), root);
    env.insert(QStringLiteral("POWERCUT_LOG"), log);
    return env;
}

// The command run in this process, as the program would run it.
int runHere(const QStringList &arguments)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const SystemClock clock;
    const int code = runCommand(parseCommandLine(arguments), outStream, errStream, clock);
    EXPECT_EQ(code, 0) << err.toStdString();
    return code;
}

// Every database file that has its name holds the header an undisturbed run writes.
void expectWholeHeaders(const FolderState &cut, const FolderState &expected)
{
    constexpr qint64 kTimeEnd = dbfile::kLastWriteTimeOffset + dbfile::kLastWriteTimeSize;
    for (auto it = cut.files.cbegin(); it != cut.files.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(dbfile::kFileSuffix)))
            continue;
        const QByteArray &bytes = it.value();
        const QByteArray reference = expected.files.value(it.key());
        ASSERT_GE(bytes.size(), dbfile::kHeaderSize) << it.key().toStdString() << " has no whole header";
        EXPECT_EQ(bytes.left(dbfile::kLastWriteTimeOffset), reference.left(dbfile::kLastWriteTimeOffset))
            << it.key().toStdString();
        EXPECT_EQ(bytes.mid(kTimeEnd, dbfile::kHeaderSize - kTimeEnd),
                  reference.mid(kTimeEnd, dbfile::kHeaderSize - kTimeEnd))
            << it.key().toStdString();
    }
}

class PowerCutTest : public ::testing::TestWithParam<const char *>
{
};

} // namespace

TEST_P(PowerCutTest, EveryStateAPowerCutLeavesEndsAsAnUndisturbedRunAfterTheNextRun)
{
    const CrashOperation &op = operationWithId(GetParam());
    const CrashScene scene;
    const FolderState &before = stateBefore(op.before);
    before.writeTo(scene.work());
    const QString root = QFileInfo(scene.work()).canonicalFilePath();
    const QStringList arguments = op.arguments(scene);
    const QString log = scene.scratch(QStringLiteral("writes.log"));

    const ProgramRun recorded = runProgram(programOf(op), arguments, recordingEnvironment(root, log));
    ASSERT_EQ(recorded.code, 0) << printed(recorded);
    const FolderState expected = FolderState::read(scene.work());
    ASSERT_EQ(recordedFlags(expected), op.recordedAfter);

    const PowerCutDisk disk(root, before, inodesOf(root, before), log);
    ASSERT_TRUE(disk.valid()) << "the recorder's log cannot be read";
    ASSERT_GT(disk.flushCount(), 0) << "nothing recorded: was the recorder preloaded?";
    const QList<PowerCutDisk::CutState> states = disk.cutStates(kSeed, kSamplesPerPrefix);
    for (const PowerCutDisk::CutState &cut : states) {
        SCOPED_TRACE(cut.description.toStdString());
        expectWholeHeaders(cut.state, expected);
        cut.state.writeTo(scene.work());
        runHere(arguments);
        const FolderState after = FolderState::read(scene.work());
        const QStringList differences = after.differencesFrom(expected);
        EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(recordedFlags(after), op.recordedAfter);
        if (HasFailure())
            break; // one state's failure says it; the rest would repeat it
    }
    std::cout << "[ cut      ] " << op.name << ": " << disk.recordCount() << " recorded calls, " << disk.flushCount()
              << " flushes, " << states.size() << " power-cut states" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Operations, PowerCutTest, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<const char *> &caseInfo) {
                             return std::string(caseInfo.param);
                         });
