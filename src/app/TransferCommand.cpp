/*
 * Implements the transfer command. The card's data file is walked once, Transfer moves the
 * readable blocks into the database folder, and any damage found is printed last. Questions from
 * Transfer are answered from the options: registration questions by whether --location, --company
 * or --person were given, all others by --overwrite. The exit code is 1 when the file was damaged
 * or an error was shown.
 */
#include "app/CardDrives.h"
#include "app/Command.h"
#include "app/CommandDialogs.h"
#include "app/Commands.h"

#include "card/BlockWalk.h"
#include "database/DbFolder.h"
#include "database/RegistrationAsker.h"
#include "database/Transfer.h"
#include "database/TransferProgress.h"
#include "database/TransferTexts.h"

#include <QDir>
#include <QTextStream>

namespace th {

namespace {

// Registers new instruments with the entry given by the options, or declines.
class OptionRegistration : public RegistrationAsker
{
public:
    // The same entry, or none, answers every new instrument the transfer asks about.
    explicit OptionRegistration(std::optional<NewInstrumentEntry> entry)
        : m_entry(std::move(entry))
    {
    }
    std::optional<NewInstrumentEntry> askNewInstrument(const QString &) override { return m_entry; }
    bool registers() const { return m_entry.has_value(); }

private:
    std::optional<NewInstrumentEntry> m_entry;
};

class PrintedProgress : public TransferProgress
{
public:
    explicit PrintedProgress(QTextStream &out)
        : m_out(out)
    {
    }
    void addLine(const QString &line) override { m_out << line << '\n'; }

private:
    QTextStream &m_out;
};

// Giving none of the three options means no registration; giving any one requires all three to
// pass dataOK, with absent ones read as empty.
std::optional<NewInstrumentEntry> registrationOptions(CommandArguments &args)
{
    const auto location = args.option(QStringLiteral("--location"));
    const auto company = args.option(QStringLiteral("--company"));
    const auto person = args.option(QStringLiteral("--person"));
    if (!location && !company && !person)
        return std::nullopt;
    NewInstrumentEntry entry{location.value_or(QString()), company.value_or(QString()), person.value_or(QString())};
    if (!entry.dataOK())
        throw UsageError(NewInstrumentEntry::fieldsMissingText()
                         + QStringLiteral(" (--location, --company, --person)"));
    return entry;
}

} // namespace

int runTransferCommand(CommandContext &context)
{
    CommandArguments args(context.arguments);
    const QString card = args.positional(QStringLiteral("CARD"));
    const auto blockText = args.option(QStringLiteral("--block"));
    const bool all = args.flag(QStringLiteral("--all"));
    const bool overwrite = args.flag(QStringLiteral("--overwrite"));
    OptionRegistration registration(registrationOptions(args));
    args.finish();
    if (blockText && all)
        throw UsageError(QStringLiteral("--block и --all не задаются вместе"));
    // 0 stands only for a missing --block; a given number must be at least 1.
    const int blockNumber = blockText ? integerArgument(*blockText, QStringLiteral("--block")) : 0;
    if (blockText && blockNumber < 1)
        throw UsageError(QStringLiteral("--block: ожидается номер блока на карте, начиная с 1"));

    const QString cardFile = cardDataFile(card);
    requireInitialisedDataFile(cardFile);
    const QString dataDir = context.dataDir();
    if (!QDir().mkpath(dataDir))
        throw FileError(QStringLiteral("Не удалось создать папку базы данных \"%1\"").arg(dataDir));
    // Leftovers are removed before any block is written.
    DbFolder(dataDir).removeLeftovers();
    const BlockWalk walk = walkBlocks(cardFile);
    const QList<TransferBlock> blocks = transferBlocksOf(walk);
    // An empty damage text is taken below to mean an undamaged file.
    const QString damage = walkDamageText(walk, cardFile);

    CommandDialogs dialogs(context.out, context.err, [&](const QString &question) {
        return transfertext::isRegisterQuestion(question) ? registration.registers() : overwrite;
    });
    PrintedProgress progress(context.out);
    Transfer transfer(dialogs, registration, progress, context.clock);
    transfer.setCardFile(cardFile);
    transfer.setDataFolder(dataDir);
    if (blockText) {
        // On a damaged file, a block past the readable ones is reported with the damage text. On
        // an intact file with 3 blocks, --block 5 is reported together with the block count.
        if (blockNumber > blocks.size() && !damage.isEmpty())
            throw FileError(damage);
        if (blockNumber > blocks.size()) {
            throw FileError(
                QStringLiteral("На карте нет блока данных №%1: блоков на карте %2").arg(blockNumber).arg(blocks.size()));
        }
        // Block numbers start at 1, so block 1 is index 0.
        transfer.writeSelectedBlockToDB(blocks.at(blockNumber - 1));
    } else {
        all ? transfer.transferAllBlocks(blocks, damage.isEmpty())
            : transfer.transferNewBlocks(blocks, damage.isEmpty());
    }
    // The blocks that could be read are transferred; the rest of a damaged file is reported.
    if (!damage.isEmpty()) {
        // The output is flushed first so that the damage report comes after everything already
        // printed.
        context.out.flush();
        context.err << damage << Qt::endl;
        return 1;
    }
    // An undamaged file still gives 1 when the dialogs showed an error.
    return dialogs.errorShown() ? 1 : 0;
}

} // namespace th
