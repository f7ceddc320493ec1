#pragma once

#include "platform/DriveSpace.h"

#include <QString>

#include <functional>

namespace th {

class CardVolume;
class PreparationView;
class VolumeFormatter;

// How a preparation ended.
enum class PreparationEnd {
    Cancelled, // no card selected, or the warning was not confirmed
    NoAccess,  // the card's volume could not be opened (or access was refused): nothing changed
    FormatterNotStarted,
    FormatFailed, // the formatter ended with a non-zero code
    Stopped,      // "Остановить" during the data file
    Completed,
    MarkerNotWritten, // the data file is complete, but no marker names it
};

// Prepares the selected card: formats it with exFAT under the label TornvelSD,
// creates the card data file over a share of the free space and writes the
// marker sector. Messages go to the volume's dialogs, lines to the view.
// File failures throw FileError; an opened data file is closed and no marker
// is written then.
class CardPreparation
{
public:
    using SpaceQuery = std::function<DriveSpace(const QString &mountPoint)>;

    // The helper files "OK.txt" and "log.txt" live in workFolder.
    CardPreparation(CardVolume &volume, VolumeFormatter &formatter, PreparationView &view, QString workFolder);

    // Free and total bytes of the formatted card; statvfs unless a test replaces it.
    void setSpaceQuery(SpaceQuery query) { m_space = std::move(query); }

    // The whole preparation with the data file over `percent` of the free space.
    PreparationEnd prepare(int percent);
    // "Остановить": the data file loop stops after the current piece.
    void stop() { m_abortFlag = true; }

    void createTmpFiles() const;
    void deleteTmpFiles() const;
    // Shows the formatter's output from "log.txt" in the formatting window.
    void decodeAndLoad() const;

private:
    PreparationEnd createDataFile(const QString &mountPoint, int percent);

    CardVolume &m_volume;
    VolumeFormatter &m_formatter;
    PreparationView &m_view;
    QString m_workFolder;
    SpaceQuery m_space = &DriveSpace::of;
    bool m_abortFlag = false;
};

} // namespace th
