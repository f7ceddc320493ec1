// The record stream a transfer builds from one block of a card data file: the
// input picks the block, the production minute and the last minute accepted.
#include "FuzzInput.h"

#include "card/BlockWalk.h"
#include "common/Errors.h"
#include "database/BlockRecordStream.h"
#include "database/MinuteRecord.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    th::fuzz::FuzzInput input(data, size);
    const std::uint8_t pick = input.byte();
    // Production minutes spread over the card clock's years, a day apart.
    const th::DeviceMinute productionMinute = th::DeviceMinute{input.word()} * th::kMinutesPerDay;
    const th::DeviceMinute lastAccepted = th::DeviceMinute{input.word()} * th::kMinutesPerDay;
    const QString path = input.restAsFile();
    try {
        const th::BlockWalk walk = th::walkBlocks(path);
        const qint64 headerSector = walk.blocks.isEmpty() ? qint64{pick}
                                                          : walk.blocks[pick % walk.blocks.size()].headerSector;
        th::BlockRecordStream stream(path, headerSector, productionMinute, lastAccepted);
        stream.readThrough();
        const qint64 count = stream.recordCount();
        const th::DeviceMinute maxMinute = stream.maxMinute();
        if (maxMinute > lastAccepted || stream.byteLength() != count * th::MinuteRecord::kSize)
            std::abort();
        // The second pass, as the transfer writes it, gives the same stream.
        stream.rewind();
        qint64 again = 0;
        for (std::span<const th::MinuteRecord> piece = stream.next(); !piece.empty(); piece = stream.next()) {
            const QByteArray bytes = th::MinuteRecord::encodeAll(piece);
            for (std::size_t i = 0; i < piece.size(); ++i) {
                const th::MinuteRecord &r = piece[i];
                if (r.minute < productionMinute || (r.minute <= lastAccepted && r.minute > maxMinute))
                    std::abort();
                if (!(th::MinuteRecord::decode(bytes.constData() + i * th::MinuteRecord::kSize) == r))
                    std::abort();
            }
            again += static_cast<qint64>(piece.size());
        }
        if (again != count || stream.maxMinute() != maxMinute)
            std::abort();
    } catch (const th::Error &) {
        // a damaged or short file is reported to the user
    }
    return 0;
}
