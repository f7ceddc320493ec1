/*
 * Wraps a LineTableModel in a row-selecting, read-only table. append() adds rows to the model,
 * then sets spans for one-cell lines and sizes the columns once; clear() undoes both. The copy key
 * puts the selected lines' texts on the clipboard in table order.
 */
#include "widgets/LineTableView.h"

#include "app/TRusClipboard.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace th {

LineTableView::LineTableView(QStringList headings, QWidget *parent)
    : QTableView(parent)
    , m_model(new LineTableModel(std::move(headings), this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font height plus 4 pixels, so the view need not measure each
    // row.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
}

void LineTableView::clear()
{
    // Spans belong to the view, not the model, so they are cleared here along with the lines, and
    // the flag reset lets the next batch size the columns again.
    clearSpans();
    m_model->clear();
    m_columnsSized = false;
}

void LineTableView::append(const QList<LineTableModel::Line> &lines)
{
    const int first = m_model->rowCount();
    m_model->append(lines);
    // Only the new rows are visited, from the old row count onward. With a single column a span
    // would cover only its own cell, so none is set.
    for (int row = first; row < m_model->rowCount(); ++row) {
        if (m_model->spansRow(row) && m_model->columnCount() > 1)
            setSpan(row, 0, 1, m_model->columnCount());
    }
    // Columns are sized once, from the first batch that holds a multi-cell line. The last column
    // is skipped because it stretches to fill the view, and each width is the larger of the
    // content and heading hints.
    if (!m_columnsSized && std::any_of(lines.begin(), lines.end(), [](const auto &l) { return l.cells.size() > 1; })) {
        // Spanning lines take no part in a column's width.
        for (int column = 0; column + 1 < m_model->columnCount(); ++column)
            setColumnWidth(column, std::max(sizeHintForColumn(column), horizontalHeader()->sectionSizeHint(column)));
        m_columnsSized = true;
    }
}

void LineTableView::selectLine(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

QStringList LineTableView::allLines() const
{
    QStringList texts;
    texts.reserve(m_model->rowCount());
    for (int row = 0; row < m_model->rowCount(); ++row)
        texts << m_model->lineText(row);
    return texts;
}

void LineTableView::keyPressEvent(QKeyEvent *event)
{
    if (!event->matches(QKeySequence::Copy)) {
        QTableView::keyPressEvent(event);
        return;
    }
    QModelIndexList rows = selectionModel()->selectedRows();
    // Sorting puts the copied lines in table order, whatever order they were selected in.
    std::sort(rows.begin(), rows.end());
    QStringList texts;
    texts.reserve(rows.size());
    for (const QModelIndex &row : rows)
        texts << m_model->lineText(row.row());
    TRusClipboard().setTextBuf(TRusClipboard::linesText(texts));
}

} // namespace th
