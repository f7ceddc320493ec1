/*
 * Finds where the card data file lies and how far it has been written, and stores all three
 * numbers in the volume. readSearchRange takes the bounds from the marker sector, or from the data
 * file's size for a card folder. readFileParams then bisects between those bounds on each sector's
 * time. Once openSD succeeds, the volume is closed before every return. displayParams turns the
 * stored numbers into memo lines.
 */
#include "card/FileParams.h"

#include "card/CardVolume.h"
#include "card/MarkerSector.h"

namespace th {

namespace {

// The sectors to search: after the header sector up to the end sector, from
// the marker, or from the data file itself for a card folder.
bool readSearchRange(CardVolume &volume, std::uint32_t &first, std::uint32_t &last)
{
    if (!volume.selectedEntry()->hasRawVolume()) {
        const auto geometry = volume.requestGeometry();
        if (!geometry)
            return false;
        first = 1;
        // For a card folder the range ends at the data file's size in sectors, and sector 0, the
        // header, is left out.
        last = std::uint32_t(geometry->totalBytes / kSectorSize);
        return true;
    }
    volume.readSector(MarkerSector::kSector);
    const MarkerSector marker = MarkerSector::decode(volume.buffer);
    // The marker names the header sector, so the search starts one sector past it.
    first = marker.firstSector + 1;
    last = marker.endSector;
    return true;
}

} // namespace

void readFileParams(CardVolume &volume)
{
    if (!volume.openSD())
        return;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!readSearchRange(volume, first, last)) {
        volume.closeVolume();
        return;
    }
    volume.firstFileSector = first;
    volume.lastFileSector = last;

    std::uint32_t t = volume.SectorTime(first);
    // A zero time in the first sector means nothing was recorded. lastRecordedSector then equals
    // firstFileSector, which displayParams reports as an empty block.
    if (t == 0) {
        volume.lastRecordedSector = first;
        volume.closeVolume();
        return;
    }
    std::uint32_t lo = first;
    std::uint32_t hi = last;
    // The sum is taken in 64 bits so that two sector numbers near the top of the range do not
    // wrap.
    auto middle = [&] { return std::uint32_t((std::uint64_t(lo) + hi) / 2); };
    std::uint32_t mid = middle();
    do {
        const std::uint32_t tm = volume.SectorTime(mid);
        // lo keeps the last sector whose time did not drop, and t keeps that time. Example: with
        // first 1 and last 9, a recorded sector 5 gives lo 5; a zero at 7 gives hi 7; then 6 is
        // tried, and the loop ends once hi is lo + 1.
        if (tm >= t) {
            lo = mid;
            t = tm;
        } else {
            hi = mid;
        }
        mid = middle();
    } while (std::uint64_t(hi) > std::uint64_t(lo) + 1);
    volume.lastRecordedSector = lo;
    volume.closeVolume();
}

QStringList displayParams(const CardVolume &volume)
{
    QStringList lines;
    lines << QStringLiteral("Информация о SD");
    lines << QStringLiteral("Первый сектор данных    - ") + QString::number(volume.firstFileSector);
    lines << QStringLiteral("Последний сектор данных     - ") + QString::number(volume.lastFileSector);
    if (volume.lastRecordedSector == volume.firstFileSector)
        lines << QStringLiteral("Блок данных пуст");
    else
        lines << QStringLiteral("Последний записанный сектор - ") + QString::number(volume.lastRecordedSector);
    lines << QStringLiteral(" ");
    return lines;
}

} // namespace th
