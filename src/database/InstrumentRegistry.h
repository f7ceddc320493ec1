#pragma once

#include "database/InstrumentDetails.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace th {

class UserDialogs;

// The registry of instruments on the logbooks tab: the list of database
// files, the details of one, and storing the three lines the user may edit.
class InstrumentRegistry
{
public:
    // The first day with data is searched from this day on.
    static QDate firstDaySearchStart() { return {2019, 1, 1}; }

    // The instruments of the data folder (number strings); any number of them.
    static QStringList buildTHList(const QString &dataFolder);

    // Reads the instrument's file and fills its details. FileError when the
    // file cannot be read; ConversionError when its production date line is
    // no date.
    static InstrumentDetails displayTHData(const QString &dataFolder, const QString &numberString,
                                           const QDate &searchFrom = firstDaySearchStart());

    // The date two years on; 29 February gives 28 February.
    static QDate addReCalibYears(const QDate &date);
    // The next check date: the production date of header line 1 two years
    // on. ConversionError when that line is no date.
    static QDate nextCheckDate(const QStringList &headerLines);
    // Which sensors the header lines name: "Внутренний", " Внешний" or both.
    static QString sensorsText(const QStringList &headerLines);

    static QString storeQuestion();
    // Asks first; on Yes writes header lines 2 to 4 (cut to 64 characters)
    // into the file's header text and nothing else. Gives the header lines
    // as stored, or nothing when the user said No.
    static std::optional<QStringList> storeDetails(const QString &selectedDBFileName, QStringList headerLines,
                                                   const QString &location, const QString &company,
                                                   const QString &person, UserDialogs &dialogs);
};

} // namespace th
