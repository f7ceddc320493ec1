/*
 * Implements the simulate command. It validates the options, then uses CardSimulator to write a
 * simulated card data file into DIR, and prints one line per block followed by a summary.
 * Recording days must fall between kFirstDay and the last day a device can hold, and an existing
 * file is replaced only after the dialogs confirm.
 */
#include "app/Command.h"
#include "app/CommandDialogs.h"
#include "app/Commands.h"

#include "card/CardFileLayout.h"
#include "card/CardSimulator.h"
#include "common/Clock.h"
#include "common/Errors.h"
#include "common/TimeBase.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace th {

namespace {

// Earliest allowed recording day, and also the floor for the simulated production date.
const QDate kFirstDay(2015, 1, 1);
// Readers pass over settings with a day number above this (2050-01-17).
constexpr int kLastDeviceDay = 12800;
// Total length of the instrument number; the first kNameLength characters are the name part.
constexpr int kNumberLength = 16;
constexpr int kNameLength = 10;

// The number must survive the trip through the card's number field unchanged.
void checkInstrumentNumber(const QString &number)
{
    // Each character must lie between space and 0xFF, and the six after the name part must not be
    // below '0'.
    bool ok = number.size() == kNumberLength;
    for (qsizetype i = 0; ok && i < number.size(); ++i) {
        const char16_t c = number.at(i).unicode();
        ok = c >= u' ' && c <= 0xFF && (i < kNameLength || c >= u'0');
    }
    if (!ok) {
        throw UsageError(QStringLiteral("--instrument: ожидается номер из 16 знаков (10 знаков имени и 6 цифр "
                                        "номера), задано \"%1\"")
                             .arg(number));
    }
}

} // namespace

int runSimulateCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const QString dir = args.positional(QStringLiteral("DIR"));
    SimulationOptions options;
    if (auto number = args.option(QStringLiteral("--instrument")))
        options.instrumentNumber = *number;
    if (auto days = args.option(QStringLiteral("--days")))
        options.days = integerArgument(*days, QStringLiteral("--days"));
    const auto start = args.option(QStringLiteral("--start"));
    const bool yes = args.flag(QStringLiteral("--yes"));
    // A negative seed is refused, so the cast to an unsigned 32-bit value keeps the number as
    // given.
    if (auto seed = args.option(QStringLiteral("--seed"))) {
        const int value = integerArgument(*seed, QStringLiteral("--seed"));
        if (value < 0)
            throw UsageError(QStringLiteral("--seed: ожидается неотрицательное число, задано %1").arg(value));
        options.seed = static_cast<std::uint32_t>(value);
    }
    args.finish();

    checkInstrumentNumber(options.instrumentNumber);
    // Day numbers 0 through kLastDeviceDay give 12801 possible days.
    constexpr int kMaxDays = kLastDeviceDay + 1;
    if (options.days < 1 || options.days > kMaxDays)
        throw UsageError(
            QStringLiteral("--days: ожидается число от 1 до %1, задано %2").arg(kMaxDays).arg(options.days));
    // Without --start the period ends yesterday: with --days 7, start is today minus 7 and the
    // last day is start plus 6.
    options.startDate = start ? dateArgument(*start, QStringLiteral("--start"))
                              : context.clock.now().date().addDays(-options.days);
    const QDate lastDay = dateOfDayNumber(kDeviceEpochDay + kLastDeviceDay);
    // The last recording day is start plus days minus 1, and it is checked against the day that
    // lies kLastDeviceDay past the device epoch.
    if (options.startDate < kFirstDay || options.startDate.addDays(options.days - 1) > lastDay) {
        throw UsageError(QStringLiteral("Дни записи должны лежать между %1 и %2")
                             .arg(shortDateText(kFirstDay), shortDateText(lastDay)));
    }
    // The production date comes from a first simulator and is clamped to kFirstDay; a second
    // simulator, built from the updated options, writes the file.
    options.productionDate = std::max(CardSimulator(options).productionDate(), kFirstDay);

    if (!QDir().mkpath(dir))
        throw FileError(QStringLiteral("Не удалось создать папку \"%1\"").arg(dir));
    const QString path = QDir(dir).filePath(QString::fromLatin1(cardfile::kFileName));
    // On a real card the file holds readings that may not be transferred yet.
    CommandDialogs dialogs(context.err, context.err, yes);
    if (QFileInfo::exists(path)
        && !dialogs.confirm(QStringLiteral("Файл %1 уже существует: показания в нём, ещё не перенесённые на ПК, "
                                           "будут потеряны. Заменить его?")
                                .arg(QDir::toNativeSeparators(path)),
                            ConfirmButtons::YesNo, MessageIcon::Warning)) {
        // Declining leaves the existing file untouched and exits with 1.
        return 1;
    }
    const SimulatedCard card = CardSimulator(options).writeFile(path);

    for (qsizetype i = 0; i < card.blocks.size(); ++i) {
        const SimulatedBlock &b = card.blocks.at(i);
        // Blocks are numbered from 1 in the output.
        context.out << QStringLiteral("Блок %1: сектор %2, длина %3 секторов, %4 - %5, показаний %6")
                           .arg(i + 1)
                           .arg(b.headerSector)
                           .arg(b.header.blockLength)
                           .arg(min2str(b.firstMinute), min2str(b.lastMinute))
                           .arg(b.readingCount)
                    << '\n';
    }
    context.out << QStringLiteral("Записан файл %1: блоков %2, занято секторов %3")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(card.blocks.size())
                       .arg(card.lastUsedSector)
                << '\n';
    return 0;
}

} // namespace th
