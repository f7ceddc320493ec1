#pragma once

#include "app/Command.h"
#include "card/CardMap.h"
#include "card/CardSelection.h"
#include "platform/DriveEntry.h"

#include <QString>

namespace th {

class UserDialogs;

// A card selected from the command line as a click in the drive list selects it.
struct SelectedCard
{
    DriveEntry entry;
    CardSelection selection;
    // What the card map shows under its file node.
    CardFileSectors sectors;
    // The card data file through the file system.
    QString sdFileName;

    // 0 for an initialised card, kExitNotInitialised, or 1 when the card could not be read.
    int exitCode() const;
};

// Finds the entry that CARD names (FileError when none) and selects it;
// messages go to the dialogs.
SelectedCard selectCardArgument(const QString &card, UserDialogs &dialogs);

} // namespace th
