#pragma once

#include "platform/VolumeFormatter.h"

#include <QStringList>

namespace th {

// The formatter of a Linux card: unmount the volume, run
// "mkfs.exfat -L <label> <partition>" and mount the volume again the way it
// was mounted (exfat-fuse or the kernel driver). These are root's tools: an
// ordinary user's cards are formatted through UDisks2 (UDisksFormatter).
// Every step starts from an argument list, never through a shell.
class ExfatFormatter : public VolumeFormatter
{
public:
    // Folders searched for the tools; the default is PATH and the sbin folders.
    explicit ExfatFormatter(QStringList toolFolders = {});

    FormatResult format(const FormatRequest &request) override;

private:
    struct Step
    {
        QString tool;
        QStringList arguments;
    };

    // Runs one step; false when it could not start or failed (result says which).
    bool run(const Step &step, const QString &inputFile, FormatResult &result) const;
    QString findTool(const QString &name) const;
    Step unmountStep(const FormatRequest &request) const;
    Step mountStep(const FormatRequest &request, const QString &previousType) const;
    // Mounts the unformatted volume again after a failed mkfs.
    Step restoreStep(const FormatRequest &request, const QString &previousType) const;

    QStringList m_toolFolders;
};

} // namespace th
