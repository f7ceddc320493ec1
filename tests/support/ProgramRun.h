#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace th::test {

// One run of the thservice executable: exit code (-1 when it crashed or hung),
// standard output split into lines, and standard error.
struct ProgramRun
{
    int code = -1;
    QStringList out;
    QString err;
};

inline ProgramRun runThservice(const QStringList &arguments,
                               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    constexpr int kTimeoutMs = 60000;
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(THSERVICE_EXE), arguments);
    process.closeWriteChannel();
    ProgramRun run;
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace th::test
