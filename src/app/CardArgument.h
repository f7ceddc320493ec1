#pragma once

#include "platform/DriveEntry.h"

#include <QString>
#include <QStringList>

namespace th {

// The card a command names: a mount point of the drive list, a folder holding
// a TH_Data.bin, or a device (the devices named with --device are offered too).
// FileError when it is none of them.
DriveEntry resolveCardArgument(const QString &card, const QStringList &namedDevices);

// The data file of a card, read through its file system; FileError when the
// card's volume is not mounted.
QString cardDataFile(const DriveEntry &entry);

} // namespace th
