/*
 * Turns the three fields the user typed, together with a transferred block's header, into the
 * header of a new database file. registrationFor arranges the nine values in line order.
 * newDBRecordHeader composes those values into header text and pairs it with the instrument's
 * production minute and 0.0.
 */
#include "database/NewInstrumentEntry.h"

#include "common/PrintableText.h"

#include "database/DbHeaderText.h"

namespace th {

bool NewInstrumentEntry::dataOK() const
{
    // Only emptiness is checked; the text itself is not trimmed.
    return !location.isEmpty() && !company.isEmpty() && !person.isEmpty();
}

DbRegistration NewInstrumentEntry::registrationFor(const BlockHeader &header) const
{
    return {header.instrument.numberString(),
            header.instrument.productionDateText(),
            location,
            company,
            person,
            header.internalSensor.numberString(),
            header.internalSensor.productionDateText(),
            header.externalSensor.numberString(),
            header.externalSensor.productionDateText()};
}

DbFileHeader NewInstrumentEntry::newDBRecordHeader(const BlockHeader &header) const
{
    return {DbHeaderText::compose(DbHeaderText::linesOf(registrationFor(header))), header.instrument.productionMinute(),
            0.0};
}

QString NewInstrumentEntry::fieldsMissingText()
{
    return QStringLiteral("Все поля должны быть заполнены");
}

QString NewInstrumentEntry::numberLabel(const QString &numberString)
{
    // printableText keeps control characters in the number string out of the dialog.
    return QLatin1Char('"') + printableText(numberString) + QLatin1Char('"');
}

} // namespace th
