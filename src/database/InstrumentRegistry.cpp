/*
 * Supplies the logbooks tab with the instruments of a data folder and the details of one of them.
 * displayTHData reads the file's header lines and production minute, finds the first recorded
 * minute from a search start and the last non-empty minute by scanning backwards, and turns both
 * into date texts. It also derives the next check date and the sensor text from the header lines.
 * storeDetails asks the user first. On Yes it puts the three editable lines into a header list
 * trimmed or padded to the header's line count, and rewrites only the file's header text.
 */
#include "database/InstrumentRegistry.h"

#include "card/CardFileLayout.h"
#include "common/UserDialogs.h"
#include "database/DbFile.h"
#include "database/DbFileLayout.h"
#include "database/DbFolder.h"
#include "database/DbHeaderText.h"
#include "database/LastRecordSearch.h"

namespace th {

namespace {

constexpr int kRecalibrationYears = 2;
constexpr int kDateTextLength = 10;

// Example: a line of exactly kNumberFieldSize spaces names no sensor, but blanks of any other
// length count as a sensor number.
bool namesSensor(const QString &line)
{
    return !line.isEmpty() && line != QString(cardfile::kNumberFieldSize, QLatin1Char(' '));
}

} // namespace

QStringList InstrumentRegistry::buildTHList(const QString &dataFolder)
{
    return DbFolder(dataFolder).instruments();
}

InstrumentDetails InstrumentRegistry::displayTHData(const QString &dataFolder, const QString &numberString,
                                                    const QDate &searchFrom)
{
    InstrumentDetails d;
    d.selectedDBFileName = DbFolder(dataFolder).filePath(numberString);
    const DbFile file(d.selectedDBFileName);
    d.headerLines = file.readHeaderLines();
    d.productionMinute = file.readProductionMinute();

    d.firstMinute = file.firstRecordedMinute(toDateTime(searchFrom));
    d.dbFirstDay = min2date(d.firstMinute);
    // Keeps only the first ten characters of the date-time text.
    d.dbDataFrom = dateTime2str(d.dbFirstDay).left(kDateTextLength);
    // A file with no records gives minute 0 here, which then goes through the same conversion as
    // any other minute.
    d.lastMinute = lastNonEmptyMinute(d.selectedDBFileName);
    d.dblastDay = min2date(d.lastMinute);
    d.dbDataTo = dateTime2str(d.dblastDay).left(kDateTextLength);

    // The check date is derived from the header's production date line, not from the production
    // minute read above.
    const QDate recheck = nextCheckDate(d.headerLines);
    d.selectedTHReCheckDate_T = toDateTime(recheck);
    d.selectedTHReCheckDate = shortDateText(recheck);
    d.sensors = sensorsText(d.headerLines);
    return d;
}

QDate InstrumentRegistry::addReCalibYears(const QDate &date)
{
    return date.addYears(kRecalibrationYears);
}

QDate InstrumentRegistry::nextCheckDate(const QStringList &headerLines)
{
    return addReCalibYears(str2time(headerLines.value(dbfile::ProductionDateLine)));
}

QString InstrumentRegistry::sensorsText(const QStringList &headerLines)
{
    QString text;
    // Example: both sensors give "Внутренний Внешний", and only the external one gives " Внешний",
    // with its leading blank.
    if (namesSensor(headerLines.value(dbfile::InternalSensorNumberLine)))
        text = QStringLiteral("Внутренний");
    if (namesSensor(headerLines.value(dbfile::ExternalSensorNumberLine)))
        text += QStringLiteral(" Внешний");
    return text;
}

QString InstrumentRegistry::storeQuestion()
{
    return QStringLiteral("Вы действительно хотите изменить данные по этому ТермоГигрометру");
}

std::optional<QStringList> InstrumentRegistry::storeDetails(const QString &selectedDBFileName, QStringList headerLines,
                                                            const QString &location, const QString &company,
                                                            const QString &person, UserDialogs &dialogs)
{
    // On No the file is not touched.
    if (!dialogs.confirm(storeQuestion(), ConfirmButtons::YesNo, MessageIcon::Warning))
        return std::nullopt;
    // Trims to the header's line count and pads with empty lines, so indices 2 to 4 exist and
    // compose always gets exactly that many lines.
    headerLines = headerLines.mid(0, dbfile::kHeaderLineCount);
    while (headerLines.size() < dbfile::kHeaderLineCount)
        headerLines.append(QString());
    headerLines[dbfile::LocationLine] = DbHeaderText::cutEditable(location);
    headerLines[dbfile::CompanyLine] = DbHeaderText::cutEditable(company);
    headerLines[dbfile::PersonLine] = DbHeaderText::cutEditable(person);
    // Only the header text is rewritten; the production minute and the records keep their bytes.
    DbFile(selectedDBFileName).rewriteHeaderText(DbHeaderText::compose(headerLines));
    // Returns the lines as written, so the caller can show exactly what the file now holds.
    return headerLines;
}

} // namespace th
