#pragma once

#include "support/BuildTree.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace th::test {

// One run of a program (thservice unless named): exit code (-1 when it
// crashed or hung), whether a signal ended it, standard output split into
// lines, and standard error.
struct ProgramRun
{
    int code = -1;
    bool crashed = false;
    QStringList out;
    QString err;
};

// Runs a program to its end (a minute at most), from a folder when one is given.
inline ProgramRun runProgram(const QString &program, const QStringList &arguments,
                             const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                             const QString &workingDirectory = {})
{
    constexpr int kTimeoutMs = 60000;
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    process.closeWriteChannel();
    ProgramRun run;
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.code = run.crashed ? -1 : process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline ProgramRun runThservice(const QStringList &arguments,
                               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return runProgram(thserviceProgram(), arguments, env);
}

} // namespace th::test
