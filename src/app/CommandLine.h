#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace th {

class Clock;

// Options that go before the command and hold for every command (and for the windows).
struct GlobalOptions
{
    QString settingsFile;
    QString dataDir;
    QString pdfDir;
    QStringList devices;
    QStringList cards;
    bool demo = false;
};

struct ParsedCommandLine
{
    GlobalOptions options;
    QString command; // empty: start the windows
    QStringList arguments;
    bool help = false;
    QString usageError;
};

ParsedCommandLine parseCommandLine(const QStringList &arguments);
QString helpText();

// Runs a headless command; returns the exit code (0 done, 1 error, 2 bad usage,
// other codes as a command documents them).
int runCommand(const ParsedCommandLine &commandLine, QTextStream &out, QTextStream &err, const Clock &clock);

} // namespace th
