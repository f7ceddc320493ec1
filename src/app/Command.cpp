/*
 * Shared pieces of the headless commands. CommandContext resolves the data and PDF folders,
 * letting an option win over the settings file. CommandArguments consumes a command's arguments as
 * it reads them, so the order of calls matters: options and flags should be taken before
 * positionals, and finish() last, which refuses whatever remains. The free functions parse
 * integers, dates and word choices into UsageError on bad input and map a damaged database file to
 * exit code 1.
 */
#include "app/Command.h"

#include "app/Settings.h"
#include "app/SettingsLocation.h"
#include "database/DbFileDamage.h"

#include <QLocale>
#include <QTextStream>

namespace th {

QString CommandContext::settingsFile() const
{
    return settingsFilePath(options.settingsFile);
}

// The settings file is read again on each call; an empty or unstored value falls back to the
// relative folder "Data".
QString CommandContext::dataDir() const
{
    if (!options.dataDir.isEmpty())
        return options.dataDir;
    const Settings settings(settingsFile());
    const QString stored = settings.isStored(Setting::DataDir) ? settings.text(Setting::DataDir) : QString();
    return stored.isEmpty() ? QStringLiteral("Data") : stored;
}

// Same order as dataDir: option, then stored setting, then the relative folder "tmpPdf".
QString CommandContext::pdfDir() const
{
    if (!options.pdfDir.isEmpty())
        return options.pdfDir;
    const Settings settings(settingsFile());
    const QString stored = settings.isStored(Setting::PdfDir) ? settings.text(Setting::PdfDir) : QString();
    return stored.isEmpty() ? QStringLiteral("tmpPdf") : stored;
}

CommandArguments::CommandArguments(QStringList arguments)
    : m_arguments(std::move(arguments))
{
}

// Takes the first occurrence of the name and removes both it and the next argument. For example,
// ["17", "--days", "5"] gives "5" and leaves ["17"]. The next argument is taken as the value even
// when it starts with "--".
std::optional<QString> CommandArguments::option(const QString &name)
{
    const qsizetype i = m_arguments.indexOf(name);
    if (i < 0)
        return std::nullopt;
    if (i + 1 >= m_arguments.size())
        throw UsageError(QStringLiteral("Не задано значение %1").arg(name));
    const QString value = m_arguments.at(i + 1);
    m_arguments.remove(i, 2);
    return value;
}

// Each call to option removes one name-value pair, so the loop ends once no occurrence is left; a
// repeated option yields its values in order.
QStringList CommandArguments::options(const QString &name)
{
    QStringList values;
    while (auto v = option(name))
        values << *v;
    return values;
}

// All occurrences are removed, so a repeated flag counts once and does not reach finish().
bool CommandArguments::flag(const QString &name)
{
    return m_arguments.removeAll(name) > 0;
}

std::optional<QString> CommandArguments::optionalPositional()
{
    // The first argument not starting with "--" counts, which includes the value of an option not
    // yet taken and a single-dash word such as "-x".
    for (qsizetype i = 0; i < m_arguments.size(); ++i) {
        if (!m_arguments.at(i).startsWith(QLatin1String("--"))) {
            const QString value = m_arguments.at(i);
            m_arguments.remove(i);
            return value;
        }
    }
    return std::nullopt;
}

QString CommandArguments::positional(const QString &what)
{
    if (auto value = optionalPositional())
        return *value;
    throw UsageError(QStringLiteral("Не задан аргумент %1").arg(what));
}

void CommandArguments::finish() const
{
    if (!m_arguments.isEmpty())
        throw UsageError(QStringLiteral("Лишние аргументы: %1").arg(m_arguments.join(QLatin1Char(' '))));
}

int dbFileExitCode(CommandContext &context, const QString &dbFileName)
{
    // An empty damage text means the file read whole.
    const QString damage = dbFileDamageText(dbFileName);
    if (damage.isEmpty())
        return 0;
    // Output is flushed before the message so the message appears after the results when both
    // streams share a terminal.
    context.out.flush();
    context.err << damage << Qt::endl;
    return 1;
}

int integerArgument(const QString &text, const QString &name)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("%1: ожидается целое число, задано \"%2\"").arg(name, text));
    return value;
}

QDate dateArgument(const QString &text, const QString &name)
{
    // ISO YYYY-MM-DD is tried first; the locale's short format is only a fallback.
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QLocale().toDate(text, QLocale::ShortFormat);
    if (!date.isValid())
        throw UsageError(QStringLiteral("%1: ожидается дата ГГГГ-ММ-ДД, задано \"%2\"").arg(name, text));
    return date;
}

QDate requiredDateOption(CommandArguments &args, const QString &name)
{
    const auto value = args.option(name);
    if (!value)
        throw UsageError(QStringLiteral("Не задан параметр %1").arg(name));
    return dateArgument(*value, name);
}

std::optional<QString> choiceOption(CommandArguments &args, const QString &name, const QStringList &choices)
{
    auto value = args.option(name);
    if (value && !choices.contains(*value)) {
        // Builds the list of allowed words for the message: {internal, external, both} gives
        // "internal, external или both", and a single choice is shown alone.
        const QString expected = choices.size() < 2 ? choices.join(QString())
                                                    : choices.mid(0, choices.size() - 1).join(QStringLiteral(", "))
                                                          + QStringLiteral(" или ") + choices.last();
        throw UsageError(QStringLiteral("%1: ожидается %2, задано \"%3\"").arg(name, expected, *value));
    }
    return value;
}

} // namespace th
