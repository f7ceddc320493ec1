/*
 * Formats an InstrumentDetails for the logbooks tab. Four header lines are picked by their dbfile
 * index and made printable. lines() then joins them with the stored check date, sensor text and
 * data range into eight "caption value" strings.
 */
#include "database/InstrumentDetails.h"

#include "common/PrintableText.h"
#include "database/DbFileLayout.h"

namespace th {

namespace {

// A header line as it is shown: the file may hold control characters.
QString lineAt(const QStringList &lines, int index)
{
    // value() gives an empty string when the list is shorter than index, so a short header shows
    // empty values and raises no error.
    return printableText(lines.value(index));
}

QString captioned(const QString &caption, const QString &value)
{
    return caption + QLatin1Char(' ') + value;
}

} // namespace

QString InstrumentDetails::numberString() const
{
    return lineAt(headerLines, dbfile::NumberLine);
}

QString InstrumentDetails::location() const
{
    return lineAt(headerLines, dbfile::LocationLine);
}

QString InstrumentDetails::company() const
{
    return lineAt(headerLines, dbfile::CompanyLine);
}

QString InstrumentDetails::person() const
{
    return lineAt(headerLines, dbfile::PersonLine);
}

QStringList InstrumentDetails::lines() const
{
    // The last four values are stored fields, not header lines, and are shown exactly as they were
    // stored.
    return {captioned(QStringLiteral("Номер ТермоГигрометра:"), numberString()),
            captioned(QStringLiteral("Месторасположение ТермоГигрометра:"), location()),
            captioned(QStringLiteral("Название организации:"), company()),
            captioned(QStringLiteral("Ответственное лицо:"), person()),
            captioned(QStringLiteral("Следущая поверка:"), selectedTHReCheckDate),
            captioned(QStringLiteral("Датчики:"), sensors),
            captioned(QStringLiteral("Данные с:"), dbDataFrom),
            captioned(QStringLiteral("по:"), dbDataTo)};
}

} // namespace th
