#pragma once

#include "card/BlockHeader.h"
#include "database/DbFileHeader.h"
#include "database/DbRegistration.h"

#include <QString>

namespace th {

// What the user enters when a new instrument is registered, and the database
// file header composed of it and of the header of the block being transferred.
struct NewInstrumentEntry
{
    QString location;
    QString company;
    QString person;

    // Whether all three fields hold text; a field of blanks counts as filled.
    bool dataOK() const;

    // The registration: number string, production date and sensor lines from
    // the block's own header (no year shift), lines 2 to 4 from the fields.
    DbRegistration registrationFor(const BlockHeader &header) const;
    // The 512-byte header of the new file: the nine lines and the production
    // minute of the block's instrument. ConversionError when its production
    // date is no calendar date.
    DbFileHeader newDBRecordHeader(const BlockHeader &header) const;

    // The message when a field is empty.
    static QString fieldsMissingText();
    // The dialog's number label: the number string in double quotes.
    static QString numberLabel(const QString &numberString);
};

} // namespace th
