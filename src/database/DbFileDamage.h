#pragma once

#include <QString>

namespace th {

// A database file whose end cuts a minute record: its readers stop at the
// last whole record, and this message tells the user so, naming the file.
// Empty for a file that ends on a record's end (or is too short for its
// header, which the readers refuse themselves).
QString dbFileDamageText(const QString &path);

} // namespace th
