/*
 * Builds a one-page PDF report in memory through a QPdfWriter on a QBuffer, with a ReportCanvas
 * drawing on that page. save finishes the page and writes the bytes to disk in one step, and the
 * free functions wrap creation and the final save and release.
 */
#include "reports/ReportDocument.h"

#include "common/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSaveFile>

namespace th {

namespace {

constexpr int kUnitsPerInch = 600;

} // namespace

// Initialisation follows member order: the buffer exists before the writer takes it, and the
// painter before the canvas binds to it.
ReportDocument::ReportDocument(QString fileName, PageOrientation orientation)
    : m_fileName(std::move(fileName))
    , m_writer(&m_buffer)
    , m_canvas(m_painter)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer.setCreator(QStringLiteral("thservice"));
    // At 600 units per inch one device unit equals one page unit of ReportCanvas.
    m_writer.setResolution(kUnitsPerInch);
    m_writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4),
                    orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0)));
    // Painting begins here, so the canvas can draw as soon as the constructor returns.
    m_painter.begin(&m_writer);
}

void ReportDocument::save()
{
    const bool drawn = m_painter.end();
    const QByteArray &bytes = m_buffer.data();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no half-written PDF under the name.
    QSaveFile file(m_fileName);
    if (!drawn || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        // The empty file that took the report's name is given up, so no empty report stays behind.
        if (const QFileInfo target(m_fileName); target.isFile() && target.size() == 0)
            QFile::remove(m_fileName);
        throw FileError(QStringLiteral("Ошибка записи файла отчёта %1: %2").arg(m_fileName, file.errorString()));
    }
}

std::unique_ptr<ReportDocument> newReportDocument(const QString &fileName, PageOrientation orientation)
{
    return std::make_unique<ReportDocument>(fileName, orientation);
}

void saveReportDocument(std::unique_ptr<ReportDocument> document)
{
    // The document is destroyed when this function returns, or during unwinding if save throws.
    document->save();
}

} // namespace th
