#pragma once

#include <QFile>
#include <QString>

// The recorded flag of a block header on the card: set once the block's
// readings are safely in the PC database, so the next run takes only new blocks.
namespace th {

// Rewrites byte 12 of the block header sector (counted from the start of the
// card data file) as 1 or 0, leaves the other 511 bytes as read, and flushes
// the file to the card before returning. FileError naming the file on failure;
// the flag then stays as it was.
void setDataBlockRecorded(const QString &cardFileName, qint64 headerSector, bool set);

// Sets the flags of several blocks in one opening of the card data file,
// flushed to the card once, at the end. Each flag is handed to the system
// before set() returns, so when one fails the flags set before it are known
// to be written and the later ones are not.
class RecordedFlagWriter
{
public:
    // Opens the file; FileError when it cannot (a card taken out leaves no new file behind).
    explicit RecordedFlagWriter(const QString &cardFileName);

    // Sets the flag of the block whose header lies at headerSector; FileError
    // when it cannot be written, the flag then stays as it was.
    void set(qint64 headerSector);
    // Flushes the flags set to the card; FileError when that fails.
    void flush();

private:
    QFile m_file;
};

} // namespace th
