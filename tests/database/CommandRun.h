/*
 * Runs the built thservice program once with the given arguments and gives a test its exit code
 * and its standard output and error as text. A run that has not ended within a minute fails the
 * test and is killed.
 */
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "support/BuildTree.h"

namespace th::test {

// The output of one run of the built program.
struct CommandRun
{
    int code = -1;
    QString out;
    QString err;

    QStringList outLines() const
    {
        QStringList lines = out.split(QLatin1Char('\n'));
        // Output that ends in a newline would otherwise give a last empty line, so "a\nb\n" yields
        // two lines.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

inline CommandRun runThservice(const QStringList &arguments)
{
    QProcess process;
    process.start(test::thserviceProgram(), arguments);
    CommandRun run;
    if (!process.waitForFinished(60'000)) {
        ADD_FAILURE() << "thservice did not finish";
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash or kill gives -1 rather than an exit code, the same value a timed-out run keeps.
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace th::test
