#include "reports/ReportNaming.h"

#include "common/Clock.h"
#include "common/TimeBase.h"

#include <QFileInfo>

namespace th {

namespace {

const QString kPdfSuffix = QStringLiteral(".pdf");

bool isStampSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char(':');
}

// A serial number read from a file must not lead the name into another folder.
QString fileNamePart(const QString &text)
{
    QString part = text;
    for (QChar &c : part) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return part;
}

} // namespace

QString dateStamp(const Clock &clock)
{
    QString stamp = shortDateText(clock.now().date());
    for (QChar &c : stamp) {
        if (isStampSeparator(c))
            c = QLatin1Char('_');
    }
    return stamp;
}

QString reportBaseName(const QString &pdfDir, const QString &prefix)
{
    return pdfDir + QLatin1Char('/') + prefix;
}

QString uniquePdfName(const QString &base, const QString &serialNumber, const Clock &clock)
{
    const QString name = base + fileNamePart(serialNumber) + QLatin1Char('_') + dateStamp(clock);
    QString candidate = name + kPdfSuffix;
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = name + QStringLiteral("(%1)").arg(n) + kPdfSuffix;
    return candidate;
}

} // namespace th
