#pragma once

#include <QList>
#include <QString>

namespace th {

// One line of the detailed table. A line with a reading outside its range is
// the one the window selects (the last such line of the day stays selected).
struct TableLine
{
    QString text;
    bool outOfRange = false;

    bool operator==(const TableLine &) const = default;
};

using TableLines = QList<TableLine>;

} // namespace th
