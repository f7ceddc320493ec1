/*
 * Holds the headings and the lines behind a read-only table. clear() and append() wrap each change
 * in reset or insert notifications so attached views stay in step, and data() maps a cell to the
 * line's cell list or, for a spanning line, to its whole text.
 */
#include "widgets/LineTableModel.h"

namespace th {

LineTableModel::LineTableModel(QStringList headings, QObject *parent)
    : QAbstractTableModel(parent)
    , m_headings(std::move(headings))
{
}

void LineTableModel::clear()
{
    // An empty model needs no reset, so attached views get no signal.
    if (m_lines.isEmpty())
        return;
    beginResetModel();
    m_lines.clear();
    endResetModel();
}

void LineTableModel::append(const QList<Line> &lines)
{
    // An empty list would announce rows first to first - 1, which is no range, so it returns
    // early.
    if (lines.isEmpty())
        return;
    const int first = int(m_lines.size());
    // New rows are numbered from the old count: with 3 lines and 2 appended, rows 3 to 4 are
    // announced.
    beginInsertRows({}, first, first + int(lines.size()) - 1);
    m_lines += lines;
    endInsertRows();
}

int LineTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int LineTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant LineTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const Line &line = m_lines.at(index.row());
    if (role == Qt::ToolTipRole)
        return line.cells.size() <= 1 ? line.text : QVariant();
    if (line.cells.isEmpty())
        return index.column() == 0 ? line.text : QString();
    // value() gives an empty string for a column past the line's cells.
    return line.cells.value(index.column());
}

QVariant LineTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace th
