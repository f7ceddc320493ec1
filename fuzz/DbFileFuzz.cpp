// A device database file: its header lines, the structure view, the days it
// has data for and the detailed table of a day the input picks near the
// production day.
#include "FuzzInput.h"

#include "common/Errors.h"
#include "common/TimeBase.h"
#include "database/DbFile.h"
#include "database/DbFileLayout.h"
#include "database/DbHeaderText.h"
#include "database/DetailedTable.h"
#include "database/FileStructure.h"
#include "database/TableDays.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    th::fuzz::FuzzInput input(data, size);
    // The byte read as signed on purpose: -128..127 days either way.
    // NOLINTNEXTLINE(bugprone-signed-char-misuse)
    const int dayOffset = static_cast<std::int8_t>(input.byte());
    const bool excelFormat = input.byte() & 1;
    const QString path = input.restAsFile();

    const QStringList parsed = th::DbHeaderText::parse(input.rest().left(th::dbfile::kHeaderTextSize));
    try {
        if (th::DbFile(path).readHeaderLines().size() < th::dbfile::kHeaderLineCount)
            std::abort(); // fewer lines are reported, never handed out
    } catch (const th::Error &) {
    }
    (void)parsed;

    QStringList structure;
    try {
        th::FileStructure::showFileStruct(path, structure);
    } catch (const th::Error &) {
    }

    try {
        const th::TableDays days = th::TableDays::ofFile(path);
        if (days.previousDay(days.first) != days.first || days.nextDay(days.last) != days.last)
            std::abort();
    } catch (const th::Error &) {
    }

    try {
        const th::DeviceMinute production = th::DbFile(path).readProductionMinute();
        const QDate productionDay = th::dateOfDayNumber(th::kDeviceEpochDay + production / th::kMinutesPerDay);
        th::DetailedTable(path, excelFormat).buildTable(productionDay.addDays(dayOffset));
    } catch (const th::Error &) {
    }
    return 0;
}
