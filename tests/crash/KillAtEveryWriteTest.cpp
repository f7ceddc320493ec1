// Each operation that writes (transfers, a header edit, clearing a block's
// recorded flag, clearing the card) is killed at every one of its write-like
// system calls in turn, and then run again undisturbed, as a user would after
// the crash. The second run must end exactly as an undisturbed run does: the
// same database files (their last write time aside), the same card, and
// nothing else in the data folder.
#include "CrashScene.h"
#include "Strace.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace th::test;

namespace {

class KillAtEveryWriteTest : public ::testing::TestWithParam<int>
{
protected:
    const CrashOperation &operation() const { return crashOperations().at(GetParam()); }
};

std::string operationName(const ::testing::TestParamInfo<int> &info)
{
    return crashOperations().at(info.param).id;
}

} // namespace

TEST_P(KillAtEveryWriteTest, ARunAfterACrashAtAnyWriteEndsAsAnUndisturbedRun)
{
    if (const QString reason = Strace::skipReason(); !reason.isEmpty())
        GTEST_SKIP() << "skipped: " << reason.toStdString();
    const CrashOperation &op = operation();
    const CrashScene scene;
    const QString program = programOf(op);
    const QStringList arguments = op.arguments(scene);
    const FolderState &before = stateBefore(op.before);

    // A first run lets caches outside the work folder (fontconfig's) be
    // written before the calls are counted, so every later run makes the same calls.
    before.writeTo(scene.work());
    runProgram(program, arguments);
    before.writeTo(scene.work());
    ProgramRun undisturbed;
    const QList<SystemCall> calls =
        Strace::writeLikeCalls(program, arguments, scene.scratch(QStringLiteral("calls.log")), &undisturbed);
    ASSERT_EQ(undisturbed.code, 0) << printed(undisturbed);
    const FolderState expected = FolderState::read(scene.work());
    ASSERT_EQ(recordedFlags(expected), op.recordedAfter);
    ASSERT_FALSE(calls.isEmpty());

    QList<SystemCall> tried;
    for (const SystemCall &call : calls) {
        if (tried.contains(call))
            continue; // the same point, counted in another thread
        tried << call;
        SCOPED_TRACE(QStringLiteral("killed at %1 #%2").arg(call.name).arg(call.ordinal).toStdString());
        before.writeTo(scene.work());
        const ProgramRun killed = Strace::killedAt(call, program, arguments);
        ASSERT_TRUE(killed.crashed) << "the kill did not happen: " << printed(killed);

        const ProgramRun again = runProgram(program, arguments);
        EXPECT_EQ(again.code, 0) << printed(again);
        const FolderState after = FolderState::read(scene.work());
        const QStringList differences = after.differencesFrom(expected);
        EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(recordedFlags(after), op.recordedAfter);
    }
    RecordProperty("crash_points", static_cast<int>(tried.size()));
    std::cout << "[ crash    ] " << op.name << ": " << tried.size() << " crash points" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Operations, KillAtEveryWriteTest,
                         ::testing::Range(0, static_cast<int>(crashOperations().size())), operationName);
