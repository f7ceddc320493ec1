#pragma once

#include <QString>

namespace th {

class Clock;

// A card folder with a simulated instrument's recordings, for trying the
// program without a card.
class DemoCard
{
public:
    static constexpr int kDays = 3;
    static constexpr int kBlocksPerDay = 2;

    // $XDG_DATA_HOME/thservice/demo-card (normally ~/.local/share/thservice/demo-card),
    // or thservice-demo-card in the temporary folder when there is no data location.
    static QString folder();

    // Writes the demo card's data file (the last kDays days before now) unless
    // the folder already holds one, and gives the folder. FileError when the
    // folder or the file cannot be written.
    static QString ensure(const Clock &clock);
};

} // namespace th
