#pragma once

#include "platform/DriveEntry.h"

#include <QList>
#include <QString>

namespace th {

class Clock;
struct GlobalOptions;

// The drive list as the program offers it: mounted removable volumes, the
// devices and card folders named with --device and --card, and with --demo,
// when none of these is there, the demo card folder (made when missing).
QList<DriveEntry> cardDrives(const GlobalOptions &options, const Clock &clock);

// The entry that a command's CARD argument names: a mount point, a card
// folder, or a block device (or image file). FileError when it names none.
DriveEntry cardEntry(const QString &card);

// The card a preparation may format: a removable card of the drive list, or
// a device named with --device, given by its device or mount point.
// DeviceError for anything else.
DriveEntry preparedCardEntry(const QString &device, const QStringList &namedDevices);

// The card data file of the card that CARD names, read through its file
// system; FileError when the card is not found or its volume is not mounted.
QString cardDataFile(const QString &card);
// NotInitialisedError when the card data file is not there or does not start
// with its header text; FileError when it cannot be read.
void requireInitialisedDataFile(const QString &dataFile);

} // namespace th
