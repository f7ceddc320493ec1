#pragma once

#include "database/DbRegistration.h"

#include <QByteArray>
#include <QStringList>

namespace th {

// The 480-byte header text of a database file: nine Windows-1251 lines, each
// ended by CR LF, then zero bytes.
class DbHeaderText
{
public:
    // The nine lines of a newly registered instrument.
    static QStringList linesOf(const DbRegistration &registration);

    // Encodes nine lines into the 480-byte text. The location, organisation
    // and person lines are cut to 64 characters; a line break inside a line
    // becomes a blank, so the text always has exactly nine lines. Throws
    // ConversionError when not given nine lines or when they do not fit.
    static QByteArray compose(const QStringList &lines);

    // The lines of a header text: the bytes up to the first zero byte,
    // decoded from Windows-1251 and split at CR LF, CR or LF.
    static QStringList parse(const QByteArray &text);

    // Cuts a line the user typed to the length the header keeps.
    static QString cutEditable(const QString &line);
};

} // namespace th
