#pragma once

#include "reports/ReportCanvas.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <memory>

namespace th {

enum class PageOrientation { Portrait, Landscape };

// A report being drawn: one A4 page at 600 units per inch without margins. The
// PDF is built in memory and reaches its file only when saved whole.
class ReportDocument
{
public:
    ReportDocument(QString fileName, PageOrientation orientation);
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    const QString &fileName() const { return m_fileName; }
    ReportCanvas &canvas() { return m_canvas; }

    // Ends the page and writes the file; FileError names the file when it cannot be written.
    void save();

private:
    QString m_fileName;
    QBuffer m_buffer;
    QPdfWriter m_writer;
    QPainter m_painter;
    ReportCanvas m_canvas;
};

// Creates the document of a new report, to be saved under fileName.
std::unique_ptr<ReportDocument> newReportDocument(const QString &fileName,
                                                  PageOrientation orientation = PageOrientation::Portrait);

// Writes the document to its file and releases it.
void saveReportDocument(std::unique_ptr<ReportDocument> document);

} // namespace th
