#include "database/BlockRecords.h"

#include "card/BlockHeader.h"
#include "card/CardFileIo.h"
#include "card/CardFileLayout.h"
#include "card/CardWord.h"
#include "common/Errors.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace th {

using namespace cardfile;

namespace {

// Data sectors are read in runs of this many, not one by one.
constexpr qint64 kSectorsPerRead = 128;

// Turns words into records while keeping the minute and range word in force.
class RecordBuilder
{
public:
    RecordBuilder(BlockRecords &out, DeviceMinute productionMinute)
        : m_out(out)
        , m_productionMinute(productionMinute)
    {
    }

    void take(const Word48 &word)
    {
        switch (wordKind(word)) {
        case kMeasurementWord:
            takeReading(word);
            break;
        case kTimeSettingWord:
        case kRangeSettingWord: {
            const ServiceWord s = decodeServiceWord(word);
            m_minute = s.deviceMinute();
            m_rangeWord = s.Ranges;
            m_haveMinute = true;
            break;
        }
        default:
            break;
        }
    }

private:
    void takeReading(const Word48 &word)
    {
        if (!m_haveMinute)
            return; // no time setting yet: the reading has no minute to go to
        const Measurement m = decodeMeasurement(word);
        if (m_minute >= m_productionMinute) {
            MinuteRecord r;
            r.minute = m_minute;
            r.rangeWord = m_rangeWord;
            r.Rh_int = static_cast<std::int16_t>(m.Rh_int);
            r.T_Int = static_cast<std::int16_t>(m.T_Int);
            r.Rh_ext = static_cast<std::int16_t>(m.Rh_ext);
            r.T_ext = static_cast<std::int16_t>(m.T_ext);
            r.rangeChecking = m.RangeChecking ? 1 : 0;
            m_out.records.push_back(r);
        }
        m_out.maxMinute = std::max(m_out.maxMinute, m_minute);
        ++m_minute;
    }

    BlockRecords &m_out;
    DeviceMinute m_productionMinute;
    DeviceMinute m_minute = 0;
    std::uint16_t m_rangeWord = 0;
    bool m_haveMinute = false;
};

} // namespace

BlockRecords buildHDFile(const QString &cardFileName, qint64 headerSector, DeviceMinute productionMinute)
{
    QFile file(cardFileName);
    openCardFile(file, QIODevice::ReadOnly);
    seekTo(file, headerSector * kSectorSize);
    const BlockHeader header = decodeBlockHeader(readUpTo(file, kSectorSize));
    const qint64 claimed = std::max<qint64>(0, qint64{header.blockLength} - 1);
    const qint64 available = std::max<qint64>(0, file.size() / kSectorSize - headerSector - 1);
    const auto pastEnd = [&] {
        return FileError(QStringLiteral("Файл \"%1\" повреждён: блок данных в секторе %2 выходит за конец файла")
                             .arg(cardFileName)
                             .arg(headerSector));
    };
    if (claimed > available)
        throw pastEnd();
    // A block of a header alone still has one data sector read, when the file holds one.
    const qint64 dataSectors = std::min(std::max<qint64>(1, claimed), available);

    BlockRecords out;
    out.records.reserve(static_cast<std::size_t>(dataSectors * kWordsPerSector));
    RecordBuilder builder(out, productionMinute);
    for (qint64 done = 0; done < dataSectors;) {
        const qint64 count = std::min(kSectorsPerRead, dataSectors - done);
        const QByteArray run = readUpTo(file, count * kSectorSize);
        if (run.size() < count * kSectorSize)
            throw pastEnd();
        for (qint64 s = 0; s < count; ++s) {
            // The run holds whole sectors, so the words are copied without bounds checks.
            const char *words = run.constData() + s * kSectorSize + kDataPrefixSize;
            for (int k = 0; k < kWordsPerSector; ++k) {
                Word48 word;
                std::memcpy(word.data(), words + k * kWordSize, kWordSize);
                builder.take(word);
            }
        }
        done += count;
    }
    return out;
}

} // namespace th
