#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QIODevice;

namespace th {

// Lists every word of one data block as text lines, reading the card data file
// sector by sector with its own minute counter. The lines of each sector go to
// the sink together, so a window appends them in one step.
class BlockListing
{
public:
    struct Callbacks
    {
        // Lines of one step: the block line first, then those of each data sector.
        std::function<void(const QStringList &lines)> addLines;
        // Called before each data sector: the window lets pending events run here.
        std::function<void()> beforeSector;
        // Tested after each data sector; true ends the listing there.
        std::function<bool()> stopRequested;
    };

    explicit BlockListing(bool excelFormat)
        : m_excelFormat(excelFormat)
    {
    }

    // Lists the block whose header is at headerSector of the file. FileError when
    // the file cannot be read; ConversionError when the instrument's production
    // date is no calendar date. The file ending early ends the listing there.
    void run(QIODevice &file, qint64 headerSector, const Callbacks &callbacks) const;
    // Opens the file for reading, lists the block and closes the file.
    void run(const QString &fileName, qint64 headerSector, const Callbacks &callbacks) const;

    // Device minute of 12:00 on the production day read from a block header's
    // date bytes (year, month and day as decimal digits of the bytes' hexadecimal
    // text; 2018, 1 and 1 where a text is no number). ConversionError when the
    // three give no calendar date.
    static std::int64_t resetMinute(const QByteArray &headerSector, const QString &fileName, qint64 headerSectorNumber);

private:
    bool m_excelFormat;
};

} // namespace th
