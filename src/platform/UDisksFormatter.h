#pragma once

#include "platform/UDisksClient.h"
#include "platform/VolumeFormatter.h"

namespace th {

// Formats a card through UDisks2: Unmount when it is mounted, Format with
// exFAT and the label, then Mount where UDisks2 puts it (/media/<user>/<label>).
// A card that was not mounted before ends up mounted there too: the data file
// is created through the file system. A refusal before anything changed
// (polkit, a dismissed prompt, a card in use) is reported as "not started" with
// the card as it was; after a refused Format the card is mounted again. The
// output lines are code page 866, as the formatting window reads them.
class UDisksFormatter : public VolumeFormatter
{
public:
    explicit UDisksFormatter(QDBusConnection bus);

    FormatResult format(const FormatRequest &request) override;

private:
    // Formats, trying again while the device is still held by the file
    // system daemon that the unmount has just ended.
    std::optional<UDisksFailure> formatWhenReleased(const UDisksBlock &block, const QString &label) const;

    UDisksClient m_udisks;
};

} // namespace th
