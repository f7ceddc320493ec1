#pragma once

#include "card/CardButtons.h"

#include <QStringList>

namespace th {

class CardVolume;

// What selecting a drive list entry shows: the information memo (cleared first
// when clearMemo is set, then the lines appended) and the button states.
struct CardSelection
{
    bool clearMemo = false;
    QStringList memoLines;
    CardButtons buttons;
    // The volume answered but holds no initialised card (no marker, no data
    // file, or a different header text).
    bool notInitialised = false;

    // A card whose data file can be read: what the card map needs.
    bool initialised() const { return buttons.browse; }
};

// "SD карта не инициализирована": the card holds no card data file with its header text.
QString notInitialisedText();

// Selects the card of the volume's selected entry: opens it, checks the
// geometry, the marker sector and the card data file's header, and fills the
// card fields of `volume` for an initialised card. Messages go to its dialogs.
CardSelection selectCard(CardVolume &volume);

} // namespace th
