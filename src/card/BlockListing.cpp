/*
 * Turns one data block of the card data file into text lines. resetMinute derives a minute from
 * the production date in the block header, and settingLine receives it. run reads the data sectors
 * after the header one by one and walks each sector's 85 words with a ListingState: setting words
 * reposition it and measurement words advance it. Each sector's lines go to addLines in one call,
 * and the listing stops at the block length, a short read or a stop request.
 */
#include "card/BlockListing.h"

#include "card/BlockHeader.h"
#include "card/CardFileIo.h"
#include "card/CardFileLayout.h"
#include "card/DataSector.h"
#include "card/ListingLines.h"
#include "common/Errors.h"
#include "common/TimeBase.h"

#include <QFile>

namespace th {

namespace {

constexpr int kProductionDateOffset = cardfile::kInstrumentOffset + cardfile::kInstrumentDateOffset;
constexpr int kDefaultYear = 2018;
constexpr int kDefaultMonthOrDay = 1;
constexpr int kNoonMinute = 720;

// Writes each byte as two uppercase hex digits and reads the joined text as a decimal number, so
// bytes 0x20 0x18 give "2018" and then 2018; a byte such as 0x1A gives text that is no decimal
// number, and the fallback is returned.
int decimalOfHexText(const QByteArray &sector, int offset, int bytes, int fallback)
{
    QString text;
    for (int i = 0; i < bytes; ++i)
        text += QString::number(std::uint8_t(sector.at(offset + i)), 16).toUpper().rightJustified(2, u'0');
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

// The listing's running state: where the next reading falls and which ranges hold.
struct ListingState
{
    DeviceMinute minute = kListingFirstMinute;
    std::uint16_t ranges = 0;
};

} // namespace

std::int64_t BlockListing::resetMinute(const QByteArray &headerSector, const QString &fileName,
                                       qint64 headerSectorNumber)
{
    QByteArray sector = headerSector;
    // A header shorter than a sector is zero-padded so every date byte read below lies inside the
    // buffer; zero bytes read as "00", that is 0.
    if (sector.size() < cardfile::kSectorSize)
        sector.append(QByteArray(cardfile::kSectorSize - sector.size(), '\0'));
    const int year = decimalOfHexText(sector, kProductionDateOffset, 2, kDefaultYear);
    const int month = decimalOfHexText(sector, kProductionDateOffset + 2, 1, kDefaultMonthOrDay);
    const int day = decimalOfHexText(sector, kProductionDateOffset + 3, 1, kDefaultMonthOrDay);
    const QDate date(year, month, day);
    // Year 0, as zero bytes give, is rejected along with dates that do not exist, such as month 0.
    if (year < 1 || !date.isValid()) {
        throw ConversionError(QStringLiteral("Файл \"%1\", блок с сектора %2: дата изготовления прибора "
                                             "не является датой (год %3, месяц %4, день %5)")
                                  .arg(fileName)
                                  .arg(headerSectorNumber)
                                  .arg(year)
                                  .arg(month)
                                  .arg(day));
    }
    // Days since the device epoch times minutes per day, plus 720 minutes for 12:00 of the
    // production day.
    return (std::int64_t(dayNumber(date)) - kDeviceEpochDay) * kMinutesPerDay + kNoonMinute;
}

void BlockListing::run(QIODevice &file, qint64 headerSector, const Callbacks &callbacks) const
{
    cardfile::seekTo(file, headerSector * cardfile::kSectorSize);
    const QByteArray header = cardfile::readUpTo(file, cardfile::kSectorSize);
    const std::int32_t blockLength = decodeBlockHeader(header).blockLength;
    const std::int64_t reset = resetMinute(header, cardfile::deviceFileName(file), headerSector);

    ListingState state;
    // Counts the header sector, so a block length of 3 means the header and two data sectors; the
    // test comes after each read, so one data sector is always read.
    std::int32_t sectorCount = 1;
    callbacks.addLines({blockLine(headerSector, blockLength), QStringLiteral(" ")});
    const auto laidOut = [this](const QString &line) { return m_excelFormat ? line : reformat(line); };
    for (;;) {
        if (callbacks.beforeSector)
            callbacks.beforeSector();
        const QByteArray sector = cardfile::readUpTo(file, cardfile::kSectorSize);
        ++sectorCount;
        QStringList lines;
        for (int k = 0; k < cardfile::kWordsPerSector; ++k) {
            const Word48 word = dataWordAt(sector, k);
            // Once the counter leaves the listing range, every later word of the block is skipped,
            // setting words included, since this test comes before the word's kind.
            if (state.minute < kListingFirstMinute || state.minute > kListingLastMinute)
                continue;
            const int kind = wordKind(word);
            if (kind == kMeasurementWord) {
                lines << laidOut(readingLine(state.minute, decodeMeasurement(word), state.ranges));
                ++state.minute;
            } else if (kind == kTimeSettingWord || kind == kRangeSettingWord) {
                const ServiceWord setting = decodeServiceWord(word);
                if (setting.Day > kListingLastDay)
                    continue;
                state.minute = setting.deviceMinute();
                state.ranges = setting.Ranges;
                lines << settingLine(setting, reset);
                lines << laidOut(rangesLine(state.ranges));
            } else if (!isZeroWord(word)) {
                lines << otherLine(word);
            }
        }
        if (!lines.isEmpty())
            callbacks.addLines(lines);
        // A block that claims more sectors than the file holds ends with the file.
        const bool fileEnded = sector.size() < cardfile::kSectorSize;
        if (sectorCount >= blockLength || fileEnded || (callbacks.stopRequested && callbacks.stopRequested()))
            break;
    }
}

void BlockListing::run(const QString &fileName, qint64 headerSector, const Callbacks &callbacks) const
{
    QFile file(fileName);
    cardfile::openCardFile(file, QIODevice::ReadOnly);
    run(file, headerSector, callbacks);
}

} // namespace th
