#include "platform/DriveEntry.h"

#include <QLocale>

namespace th {

namespace {

constexpr double kBytesPerGb = 1024.0 * 1024.0 * 1024.0;

} // namespace

QString DriveEntry::text() const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator); // "3072,0", as the size is always shown
    return root + u' ' + locale.toString(double(totalBytes) / kBytesPerGb, 'f', 1) + QStringLiteral(" Gb, #")
           + QString::number(position);
}

} // namespace th
