/*
 * Saves a chart picture by letting ChartRenderer paint either onto a QImage or onto a QPdfWriter,
 * chosen by the file's extension. Both paths draw at the same pixel size, and the PDF page is
 * sized so that one pixel is one unit at 96 dpi. Any failure to write throws FileError with the
 * path in native separators.
 */
#include "reports/ChartImage.h"

#include "common/Errors.h"
#include "reports/ChartRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace th {

namespace {

// The PDF page holds the picture at the screen's resolution, so that text and
// lines keep the sizes they have in the window.
constexpr int kPdfResolution = 96;
constexpr double kPointsPerInch = 72.0;

FileError notWritten(const QString &path)
{
    return FileError(QStringLiteral("Не удалось записать файл \"%1\"").arg(QDir::toNativeSeparators(path)));
}

// The image is not cleared first: paint() fills the whole size with the background itself.
void savePng(const QString &path, const ChartRenderer &renderer, const ChartFrame &frame, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        renderer.paint(painter, size, frame);
    }
    if (!image.save(path, "PNG"))
        throw notWritten(path);
}

void savePdf(const QString &path, const ChartRenderer &renderer, const ChartFrame &frame, QSize size)
{
    QPdfWriter writer(path);
    writer.setResolution(kPdfResolution);
    // The pixel size is turned into points. For example, 960×540 px at 96 dpi is 10×5.625 inches,
    // which is 720×405 points.
    const QSizeF points(size.width() * kPointsPerInch / kPdfResolution,
                        size.height() * kPointsPerInch / kPdfResolution);
    writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    // begin() fails when the PDF file cannot be opened for writing.
    if (!painter.begin(&writer))
        throw notWritten(path);
    renderer.paint(painter, size, frame);
    // end() reports whether the PDF could be finished and written out.
    if (!painter.end())
        throw notWritten(path);
}

} // namespace

std::optional<ChartImageFormat> chartImageFormat(const QString &path)
{
    // Only the last suffix counts, in any case, so "Chart.PNG" gives Png and "chart.pdf.bak" gives
    // nothing.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return ChartImageFormat::Png;
    if (suffix == QLatin1String("pdf"))
        return ChartImageFormat::Pdf;
    return std::nullopt;
}

void saveChartImage(const QString &path, const ChartRenderer &renderer, const ChartFrame &frame, QSize size)
{
    const std::optional<ChartImageFormat> format = chartImageFormat(path);
    if (!format)
        throw Error(QStringLiteral("Изображение сохраняется в файл PNG или PDF: укажите расширение .png или .pdf"));
    if (*format == ChartImageFormat::Png)
        savePng(path, renderer, frame, size);
    else
        savePdf(path, renderer, frame, size);
}

} // namespace th
