#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace th {

// Text lines shown as a table: one column per heading, a line's cells in
// them. A line of one cell (a note, a gap, a blank) spans the row. Each line
// keeps its whole text, which is what copying gives.
class LineTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Line
    {
        QString text;
        QStringList cells;
    };

    explicit LineTableModel(QStringList headings, QObject *parent = nullptr);

    void clear();
    // Appends lines in one step, so that the view shows them together.
    void append(const QList<Line> &lines);
    QString lineText(int row) const { return m_lines.at(row).text; }
    // Whether the line's one cell spans the row.
    bool spansRow(int row) const { return m_lines.at(row).cells.size() <= 1; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headings;
    QList<Line> m_lines;
};

} // namespace th
