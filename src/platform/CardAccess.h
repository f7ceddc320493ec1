#pragma once

#include "platform/DriveList.h"
#include "platform/RawVolume.h"
#include "platform/VolumeFormatter.h"

#include <QString>

#include <memory>

// How the program reaches cards, chosen here and nowhere else: through UDisks2
// when the system bus offers it, so polkit decides who may read, format and
// mount a card and a person in a desktop session needs no "disk" group; directly
// otherwise (root on a machine without UDisks2). Image files named as devices
// are always opened directly, with the user's own rights.
namespace th::card_access {

enum class Path { UDisks2, Direct };

Path current();

// The drive list as the chosen path sees the machine.
DriveList driveList();
// A card's volume for raw sectors: OpenDevice of UDisks2 (a refusal names the
// card), or the device opened directly.
RawVolume openVolume(const QString &device, RawVolume::Mode mode);
// Formats cards: Unmount, Format and Mount of UDisks2, or mkfs.exfat and mount.
std::unique_ptr<VolumeFormatter> formatter();

} // namespace th::card_access
