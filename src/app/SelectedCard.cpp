/*
 * Resolves a card named on the command line into a SelectedCard: the entry drives a CardVolume,
 * and its selection result, file sectors and data file path are copied out before the volume is
 * destroyed.
 */
#include "app/SelectedCard.h"

#include "app/CardDrives.h"
#include "card/CardVolume.h"
#include "card/DataFileHeaderProbe.h"

namespace th {

int SelectedCard::exitCode() const
{
    if (selection.initialised())
        return 0;
    // The selection's notInitialised flag tells a blank card from one that could not be read.
    return selection.notInitialised ? kExitNotInitialised : 1;
}

SelectedCard selectCardArgument(const QString &card, UserDialogs &dialogs)
{
    SelectedCard selected;
    selected.entry = cardEntry(card);
    CardVolume volume(dialogs);
    volume.setSelectedEntry(selected.entry);
    selected.selection = selectCard(volume);
    selected.sectors = {volume.fileFirstSector, volume.fileLastSector, volume.usedSectors};
    selected.sdFileName = data_file_header::dataFilePath(selected.entry);
    return selected;
}

} // namespace th
