#pragma once

#include <QString>

namespace th {

// Where a transfer reports: its lines go to the card map's text area and to
// the main window's log (the command line prints them), and the card map
// hears which blocks were visited and the registry when an instrument was added.
class TransferProgress
{
public:
    virtual ~TransferProgress() = default;
    virtual void addLine(const QString &line) = 0;
    // A block node's state image is cleared once the run has handled it.
    virtual void blockVisited(int /*blockNumber*/) {}
    // A block is being read from the card and written (true), or done (false):
    // the windows show the hourglass cursor meanwhile.
    virtual void blockWriting(bool /*busy*/) {}
    // The instrument list needs rebuilding.
    virtual void instrumentRegistered(const QString & /*numberString*/) {}
};

} // namespace th
