#pragma once

#include "widgets/LineTableModel.h"

#include <QTableView>

namespace th {

// The table of a LineTableModel: whole rows are selected, a line of one cell
// spans its row, and Ctrl+C copies the selected lines (all of them after
// Ctrl+A) as text, each followed by CR LF.
class LineTableView : public QTableView
{
    Q_OBJECT

public:
    explicit LineTableView(QStringList headings, QWidget *parent = nullptr);

    LineTableModel &lines() { return *m_model; }
    void clear();
    // Appends lines; the columns take the width of the first lines shown.
    void append(const QList<LineTableModel::Line> &lines);
    // Selects one row and scrolls it into view.
    void selectLine(int row);
    // Every line's text, in order.
    QStringList allLines() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    LineTableModel *m_model;
    bool m_columnsSized = false;
};

} // namespace th
