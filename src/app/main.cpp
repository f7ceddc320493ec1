// Starts the windows, or runs one headless command when one is named.
#include "app/CommandLine.h"
#include "app/ui/WindowApplication.h"
#include "common/Clock.h"
#include "common/ProgramLocale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

// Qt warns on every start when the session names no runtime folder (as under
// root or in a service); a private one beside the temporary files keeps the
// command line's error stream for the program's own messages.
void ensureRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(::getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

// The windows need a graphical session; without one Qt would abort with its
// own English message and a core dump.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

const char kNoDisplayText[] =
    "thservice: для окон программы нужен графический сеанс (переменные DISPLAY и WAYLAND_DISPLAY не заданы).\n"
    "Без окон работает командная строка: thservice --help\n";
const char kDisplayUnreachableText[] =
    "thservice: для окон программы нужен графический сеанс, а заданный дисплей недоступен.\n"
    "Без окон работает командная строка: thservice --help\n";

QtMessageHandler g_qtMessages = nullptr;

// While the application connects to the display, Qt ends a failed connection
// with a fatal message and a core dump; the user gets our message and exit code 1 instead.
void displayConnectionMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        g_qtMessages(type, context, message);
        return;
    }
    std::fputs(kDisplayUnreachableText, stderr);
    std::_Exit(1);
}

// The commands that draw PDF reports, which need fonts and a paint device.
bool commandDrawsReports(const QString &command)
{
    return command == QLatin1String("logbook") || command == QLatin1String("graph");
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const th::ParsedCommandLine commandLine = th::parseCommandLine(arguments);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (commandLine.help) {
        out << th::helpText();
        return 0;
    }
    if (!commandLine.usageError.isEmpty()) {
        err << commandLine.usageError << Qt::endl << Qt::endl << th::helpText();
        return 2;
    }

    ensureRuntimeFolder();
    if (!commandLine.command.isEmpty()) {
        const th::SystemClock clock;
        if (!commandDrawsReports(commandLine.command)) {
            // No fonts to load at start or to tear down at the end.
            QCoreApplication app(argc, argv);
            th::applyProgramLocale();
            return th::runCommand(commandLine, out, err, clock);
        }
        // Reports are drawn without a screen: the offscreen platform serves them.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        th::applyProgramLocale();
        return th::runCommand(commandLine, out, err, clock);
    }

    if (!hasDisplay()) {
        std::fputs(kNoDisplayText, stderr);
        return 1;
    }
    g_qtMessages = qInstallMessageHandler(displayConnectionMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_qtMessages);
    th::applyProgramLocale();
    return th::runWindows(app, commandLine.options);
}
