#pragma once

#include <QByteArray>
#include <QString>

namespace th {

// What a formatter is asked to do: format the card's partition with exFAT and
// the given label, and leave it mounted as it was.
struct FormatRequest
{
    QString device;     // the partition's block device (or an image file)
    QString mountPoint; // where it is mounted now; empty when it is not mounted
    QString label;
    QString inputFile; // answers for whatever a step asks on its standard input
};

struct FormatResult
{
    bool started = false;
    QString startError; // why a step could not be started
    int exitCode = 0;   // 0 when every step succeeded, else the failing step's code
    QByteArray output;  // what the steps printed, in order
    QString mountPoint; // where the formatted volume is mounted; empty when nowhere
};

// Formats a card's volume; the preparation waits for it.
class VolumeFormatter
{
public:
    virtual ~VolumeFormatter() = default;
    virtual FormatResult format(const FormatRequest &request) = 0;
};

} // namespace th
