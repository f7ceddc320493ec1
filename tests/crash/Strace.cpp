#include "Strace.h"

#include "support/SystemTool.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace th::test {

namespace {

QString strace()
{
    return findTool(QStringLiteral("strace"));
}

// "?" lets strace pass over names this architecture lacks (rename on arm64).
QString traceSet()
{
    QStringList names;
    for (const QString &name : Strace::kWriteLikeCalls)
        names << QLatin1Char('?') + name;
    return QStringLiteral("trace=") + names.join(QLatin1Char(','));
}

QStringList straceOptions(const QString &logFile)
{
    // -f follows every thread; -qq keeps strace's own notes out of the output.
    return {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), logFile};
}

// LeakSanitizer cannot work under ptrace: a sanitizer build leaves the leak
// check to the runs that are not traced.
QProcessEnvironment tracedEnvironment()
{
    return withSanitizerOption(QProcessEnvironment::systemEnvironment(), QStringLiteral("detect_leaks=0"));
}

} // namespace

const QStringList Strace::kWriteLikeCalls = {
    QStringLiteral("write"),     QStringLiteral("writev"),    QStringLiteral("pwrite64"),
    QStringLiteral("pwritev"),   QStringLiteral("pwritev2"),  QStringLiteral("fsync"),
    QStringLiteral("fdatasync"), QStringLiteral("syncfs"),    QStringLiteral("sync_file_range"),
    QStringLiteral("ftruncate"), QStringLiteral("fallocate"), QStringLiteral("rename"),
    QStringLiteral("renameat"),  QStringLiteral("renameat2"), QStringLiteral("link"),
    QStringLiteral("linkat"),    QStringLiteral("unlink"),    QStringLiteral("unlinkat"),
};

QString Strace::skipReason()
{
    if (strace().isEmpty())
        return QStringLiteral("strace is not installed (scripts/setup installs it)");
    QString output;
    const int code =
        runTool(strace(),
                {QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                 QStringLiteral("inject=write:retval=1:when=1"), QStringLiteral("true")},
                &output);
    if (code != 0)
        return QStringLiteral("strace cannot trace here (no ptrace in this container?): ") + output;
    return {};
}

QList<SystemCall> Strace::writeLikeCalls(const QString &program, const QStringList &arguments, const QString &logFile,
                                         ProgramRun *run)
{
    *run = runProgram(strace(),
                      straceOptions(logFile) + QStringList{QStringLiteral("-e"), traceSet(), program} + arguments,
                      tracedEnvironment());
    QFile log(logFile);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // "PID name(arguments) = result", or "PID name(arguments <unfinished ...>"
    // when another thread's call comes between; "<... name resumed>" lines end
    // calls already counted, and "+++"/"---" lines are exits and signals.
    static const QRegularExpression callLine(QStringLiteral("^(\\d+)\\s+(\\w+)\\("));
    QHash<QString, int> ordinals; // by thread and name
    QList<SystemCall> calls;
    while (!log.atEnd()) {
        const QString line = QString::fromUtf8(log.readLine());
        const QRegularExpressionMatch m = callLine.match(line);
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(2);
        const int ordinal = ++ordinals[m.captured(1) + QLatin1Char(' ') + name];
        calls.append({name, ordinal});
    }
    return calls;
}

ProgramRun Strace::killedAt(const SystemCall &call, const QString &program, const QStringList &arguments)
{
    return runProgram(
        strace(),
        straceOptions(QStringLiteral("/dev/null"))
            + QStringList{QStringLiteral("-e"), QStringLiteral("trace=") + call.name, QStringLiteral("-e"),
                          QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call.name).arg(call.ordinal), program}
            + arguments,
        tracedEnvironment());
}

} // namespace th::test
