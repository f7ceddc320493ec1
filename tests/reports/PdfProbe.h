#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <optional>

namespace th::test {

// What poppler's tools read from a PDF file: words with their boxes in points,
// fonts, page size and a rendered picture.
struct PdfWord
{
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

constexpr double kPointsPerUnit = 72.0 / 600.0;

// False when poppler-utils are not installed.
bool popplerAvailable();

QList<PdfWord> pdfWords(const QString &pdfFile);
// The first word with this text, if any.
std::optional<PdfWord> findWord(const QList<PdfWord> &words, const QString &text);
QString pdfText(const QString &pdfFile);
QString pdfFonts(const QString &pdfFile);
QSizeF pdfPageSize(const QString &pdfFile);
// An area of the page (in pixels at the given resolution, dots per inch) rendered in grey.
QImage renderPdf(const QString &pdfFile, int dpi, const QRect &area);

} // namespace th::test
