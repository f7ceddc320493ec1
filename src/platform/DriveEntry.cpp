#include "platform/DriveEntry.h"

#include <QLocale>

namespace th {

namespace {

constexpr double kBytesPerGb = 1024.0 * 1024.0 * 1024.0;

} // namespace

QString DriveEntry::text() const
{
    return root + u' ' + QLocale().toString(double(totalBytes) / kBytesPerGb, 'f', 1)
           + QStringLiteral(" Gb, #") + QString::number(position);
}

} // namespace th
