#include "reports/ReportNaming.h"

#include "common/Clock.h"
#include "common/TimeBase.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace th {

namespace {

const QString kPdfSuffix = QStringLiteral(".pdf");
constexpr mode_t kNewFileMode = 0644;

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
    for (int n = 0;; ++n) {
        QString candidate = (n == 0 ? name : name + QStringLiteral("(%1)").arg(n)) + kPdfSuffix;
        // Looking for a free name and taking it are one step, so that reports
        // made at the same moment (two windows, two commands) never share a file.
        const int fd =
            ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Only a name that is taken is passed over; saving the report tells any other failure.
        if (errno != EEXIST)
            return candidate;
    }
}

} // namespace th
