/*
 * Places a demo card in a per-user folder and writes a simulated data file there on first use.
 * Later calls leave an existing file in place, so recorded flags survive between runs.
 */
#include "app/DemoCard.h"

#include "card/CardFileLayout.h"
#include "card/CardSimulator.h"
#include "common/Clock.h"
#include "common/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace th {

QString DemoCard::folder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // writableLocation gives an empty string when no data location can be determined, so the
    // temporary folder is used instead.
    if (data.isEmpty())
        return QDir::temp().filePath(QStringLiteral("thservice-demo-card"));
    return QDir(data).filePath(QStringLiteral("thservice/demo-card"));
}

QString DemoCard::ensure(const Clock &clock)
{
    QString dir = folder();
    const QString path = QDir(dir).filePath(QString::fromLatin1(cardfile::kFileName));
    // A demo card already there keeps what was done with it (recorded flags).
    if (QFileInfo(path).isFile())
        return dir;
    if (!QDir().mkpath(dir))
        throw FileError(QStringLiteral("Не удалось создать папку демонстрационной карты \"%1\"").arg(dir));

    SimulationOptions options;
    options.days = kDays;
    // The simulation starts kDays days back from the clock's date: with kDays 3 and the clock on
    // day 10, it starts on day 7.
    options.startDate = clock.now().date().addDays(-kDays);
    options.minutesPerBlock = SimulationOptions::minutesPerBlockFor(kBlocksPerDay);
    options.gaps = true;
    CardSimulator(options).writeFile(path);
    return dir;
}

} // namespace th
