#include "database/LastRecordSearch.h"

#include "database/DbFileLayout.h"
#include "database/MinuteRecord.h"
#include "database/PosixFile.h"

#include <algorithm>

namespace th {

namespace {

constexpr qint64 kRecordsPerRead = 4096;

} // namespace

DeviceMinute lastNonEmptyMinute(const QString &path)
{
    const PosixFile file(path, PosixFile::Mode::Read);
    const qint64 size = file.size();
    if (size < dbfile::kHeaderSize)
        file.failTooShort();
    // Records counted back from the end of the file, down to the first slot.
    const qint64 records = (size - dbfile::kHeaderSize) / dbfile::kRecordSize;
    qint64 end = dbfile::kHeaderSize + records * dbfile::kRecordSize; // a record cut short is left out
    for (qint64 left = records; left > 0;) {
        const qint64 count = std::min(kRecordsPerRead, left);
        const qint64 begin = end - count * dbfile::kRecordSize;
        const QByteArray bytes = file.readExactly(begin, count * dbfile::kRecordSize);
        for (qint64 i = count - 1; i >= 0; --i) {
            const MinuteRecord r = MinuteRecord::decode(bytes.constData() + i * dbfile::kRecordSize);
            if (!r.isEmpty())
                return r.minute;
        }
        left -= count;
        end = begin;
    }
    return 0;
}

} // namespace th
