// The record stream a transfer builds from one block of a card data file: the
// input picks the block and the production minute.
#include "FuzzInput.h"

#include "card/BlockWalk.h"
#include "common/Errors.h"
#include "database/BlockRecords.h"
#include "database/MinuteRecord.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    th::fuzz::FuzzInput input(data, size);
    const std::uint8_t pick = input.byte();
    // Production minutes spread over the card clock's years, a day apart.
    const th::DeviceMinute productionMinute = th::DeviceMinute{input.word()} * th::kMinutesPerDay;
    const QString path = input.restAsFile();
    try {
        const th::BlockWalk walk = th::walkBlocks(path);
        const qint64 headerSector = walk.blocks.isEmpty() ? qint64{pick}
                                                          : walk.blocks[pick % walk.blocks.size()].headerSector;
        const th::BlockRecords stream = th::buildHDFile(path, headerSector, productionMinute);
        for (const th::MinuteRecord &r : stream.records) {
            if (r.minute < productionMinute || r.minute > stream.maxMinute)
                std::abort();
        }
        const QByteArray bytes = th::MinuteRecord::encodeAll(stream.records);
        if (bytes.size() != stream.byteLength())
            std::abort();
        for (std::size_t i = 0; i < stream.records.size(); ++i) {
            const char *at = bytes.constData() + i * th::MinuteRecord::kSize;
            if (!(th::MinuteRecord::decode(at) == stream.records[i]))
                std::abort();
        }
    } catch (const th::Error &) {
        // a damaged or short file is reported to the user
    }
    return 0;
}
