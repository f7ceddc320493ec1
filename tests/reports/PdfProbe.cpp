/*
 * Wraps poppler's command-line tools so tests can check a PDF's words with their boxes, its text,
 * its fonts, its page size and a rendered area of a page. Each query runs one tool as a child
 * process and parses its standard output. Nothing is cached between calls.
 */
#include "PdfProbe.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace th::test {

namespace {

// Waits up to 60 s and returns whatever the tool wrote to stdout. A tool that fails to start or
// times out gives empty or partial output instead of an error.
QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The exit status is not checked, so callers see a failure only as missing words or a null
    // image.
    process.waitForFinished(60'000);
    return process.readAllStandardOutput();
}

// Undoes the five XML entities that pdftotext writes inside word elements.
QString unescapeXml(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // `&amp;` is replaced last so that `&amp;lt;` becomes the literal `&lt;` and is not turned
    // into `<`.
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

// All four tools must be on PATH; the first one missing gives false.
bool popplerAvailable()
{
    for (const char *tool : {"pdftotext", "pdffonts", "pdfinfo", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

QList<PdfWord> pdfWords(const QString &pdfFile)
{
    const QString html = QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")}));
    // The pattern expects the attributes in the order xMin, yMin, xMax, yMax, as pdftotext's bbox
    // output writes them. All values are in points.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        // Captures 1 to 4 are the box and capture 5 is the text, stored in `PdfWord`'s field
        // order.
        words.append({unescapeXml(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

std::optional<PdfWord> findWord(const QList<PdfWord> &words, const QString &text)
{
    for (const PdfWord &w : words) {
        if (w.text == text)
            return w;
    }
    return std::nullopt;
}

QString pdfText(const QString &pdfFile)
{
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdfFile, QStringLiteral("-")}));
}

QString pdfFonts(const QString &pdfFile)
{
    return QString::fromUtf8(runTool(QStringLiteral("pdffonts"), {pdfFile}));
}

QSizeF pdfPageSize(const QString &pdfFile)
{
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {pdfFile}));
    // Only the first page's size line is matched. An empty `QSizeF` means no match was found.
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch m = size.match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

namespace {

// Renders one area in pixels at `dpi` into a temporary directory. The PNG is loaded into memory
// before the directory is deleted on return.
QImage render(const QString &pdfFile, int dpi, const QRect &area, const QString &colourOption)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QStringList arguments{QStringLiteral("-png")};
    // A colour option such as "-gray" is placed before "-png"; an empty option renders in colour.
    if (!colourOption.isEmpty())
        arguments.prepend(colourOption);
    // `-singlefile` writes exactly "prefix.png" with no page suffix, and `-x`/`-y`/`-W`/`-H` crop
    // to the area.
    runTool(QStringLiteral("pdftoppm"),
            arguments
                + QStringList{QStringLiteral("-singlefile"), QStringLiteral("-r"), QString::number(dpi),
                              QStringLiteral("-x"), QString::number(area.x()), QStringLiteral("-y"),
                              QString::number(area.y()), QStringLiteral("-W"), QString::number(area.width()),
                              QStringLiteral("-H"), QString::number(area.height()), pdfFile, prefix});
    // If the tool produced nothing, this gives a null `QImage`.
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace

QImage renderPdf(const QString &pdfFile, int dpi, const QRect &area)
{
    return render(pdfFile, dpi, area, QStringLiteral("-gray"));
}

// Keeps colour so that tests can tell red text from black.
QImage renderPdfInColour(const QString &pdfFile, int dpi, const QRect &area)
{
    return render(pdfFile, dpi, area, QString());
}

} // namespace th::test
