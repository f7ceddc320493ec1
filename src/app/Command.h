#pragma once

#include "app/CommandLine.h"
#include "common/Errors.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace th {

class Clock;

// Bad arguments: the command line prints the text and the usage, exit code 2.
class UsageError : public Error
{
public:
    using Error::Error;
};

// The card holds no initialised card data file: the command line prints the
// text, exit code 3.
class NotInitialisedError : public Error
{
public:
    using Error::Error;
};

// Exit code of the card commands when the card is not initialised.
constexpr int kExitNotInitialised = 3;

// What a headless command gets: the global options, its own arguments, the
// output streams and the clock. Data and PDF folders come from the settings
// file unless the options override them.
struct CommandContext
{
    GlobalOptions options;
    QStringList arguments;
    QTextStream &out;
    QTextStream &err;
    const Clock &clock;

    QString settingsFile() const;
    QString dataDir() const;
    QString pdfDir() const;
};

// Reads a command's own arguments: options with values, flags and positionals.
// Everything not taken by the command is refused by finish().
class CommandArguments
{
public:
    explicit CommandArguments(QStringList arguments);

    std::optional<QString> option(const QString &name);
    QStringList options(const QString &name);
    bool flag(const QString &name);
    QString positional(const QString &what);
    std::optional<QString> optionalPositional();
    void finish() const;

private:
    QStringList m_arguments;
};

// The exit code of a command that read a database file: 0, or 1 after the
// message on the error stream when the file is cut short in a record.
int dbFileExitCode(CommandContext &context, const QString &dbFileName);

// Parses an integer option value or throws UsageError naming the option.
int integerArgument(const QString &text, const QString &name);
// Parses a date given as YYYY-MM-DD or in the locale's short format, or throws
// UsageError naming the argument.
QDate dateArgument(const QString &text, const QString &name);
// The date of an option that must be given (--from DATE), or UsageError.
QDate requiredDateOption(CommandArguments &args, const QString &name);
// The value of an option that takes one of a few words (--sensor internal),
// nothing when it is not given; UsageError for any other word.
std::optional<QString> choiceOption(CommandArguments &args, const QString &name, const QStringList &choices);

} // namespace th
