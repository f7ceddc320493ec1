#pragma once

#include "CrashScene.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace th::test {

// One write-like system call of a run, as strace counts it for fault
// injection: the ordinal among the calls of the same name in its thread.
struct SystemCall
{
    QString name;
    int ordinal = 0;

    bool operator==(const SystemCall &) const = default;
};

// strace (Debian's) runs a program and kills it at a chosen system call
// (-e inject=NAME:signal=KILL:when=N). SIGKILL arrives as the call is
// entered, so the call itself never happens: the run ends as a crash just
// before it would.
class Strace
{
public:
    // Every call that changes a file or its name, or makes it durable.
    static const QStringList kWriteLikeCalls;

    // Why strace cannot be used here; empty when it can.
    static QString skipReason();

    // The write-like calls of an undisturbed run, in order; the run itself in *run.
    static QList<SystemCall> writeLikeCalls(const QString &program, const QStringList &arguments,
                                            const QString &logFile, ProgramRun *run);
    // Runs the program killed at the call.
    static ProgramRun killedAt(const SystemCall &call, const QString &program, const QStringList &arguments);
};

} // namespace th::test
