/*
 * Carries card blocks into database files in two stages. writeBlockUnflushed writes a block's
 * readings without flushing and queues the block with its memo lines in m_written. Later,
 * completeWrittenBlocks flushes each distinct file once, sets the queued blocks' recorded flags on
 * the card, and shows their lines. On an error, the blocks queued before it are completed first,
 * and then the error is thrown again with a message naming the blocks left unwritten or unmarked.
 * m_actual holds the header of the block being handled and must be set by processActualHeader
 * before dbFilePath and the calls that use it.
 */
#include "database/Transfer.h"

#include "card/BlockRecordedFlag.h"
#include "common/Clock.h"
#include "common/Errors.h"
#include "common/UserDialogs.h"
#include "database/BlockRecordStream.h"
#include "database/DbFile.h"
#include "database/DbFolder.h"
#include "database/RegistrationAsker.h"
#include "database/TransferProgress.h"
#include "database/TransferTexts.h"

#include <optional>
#include <utility>

namespace th {

namespace {

// Throws an error of the same kind with a new message.
[[noreturn]] void rethrowAs(const Error &e, const QString &message)
{
    // The dynamic type decides which class is thrown again, so a caller catching FileError,
    // ConversionError or DeviceError still catches it. Any other Error becomes a plain Error.
    if (dynamic_cast<const FileError *>(&e))
        throw FileError(message);
    if (dynamic_cast<const ConversionError *>(&e))
        throw ConversionError(message);
    if (dynamic_cast<const DeviceError *>(&e))
        throw DeviceError(message);
    throw Error(message);
}

[[noreturn]] void rethrowNotWritten(const Error &e, const QList<int> &blockNumbers)
{
    rethrowAs(e, e.message() + QLatin1Char('\n') + transfertext::blockNotWritten(blockNumbers));
}

// Tells the progress that a block is being written for as long as it lives.
class BlockWriting
{
public:
    explicit BlockWriting(TransferProgress &progress)
        : m_progress(progress)
    {
        m_progress.blockWriting(true);
    }
    // The destructor also runs during stack unwinding, so blockWriting(false) follows
    // blockWriting(true) even when writing throws.
    ~BlockWriting() { m_progress.blockWriting(false); }
    BlockWriting(const BlockWriting &) = delete;
    BlockWriting &operator=(const BlockWriting &) = delete;

private:
    TransferProgress &m_progress;
};

} // namespace

Transfer::Transfer(UserDialogs &dialogs, RegistrationAsker &asker, TransferProgress &progress, const Clock &clock)
    : m_dialogs(dialogs)
    , m_asker(asker)
    , m_progress(progress)
    , m_clock(clock)
{
}

const ActualHeader &Transfer::processActualHeader(const TransferBlock &block)
{
    // If reading the header throws, the assignment does not happen and m_actual keeps the previous
    // block's header.
    m_actual = th::processActualHeader(m_cardFile, block.headerSector);
    return m_actual;
}

QString Transfer::dbFilePath() const
{
    return DbFolder(m_dataFolder).filePath(m_actual.thNumberString);
}

bool Transfer::dbFileExists() const
{
    return DbFile(dbFilePath()).exists();
}

bool Transfer::createDBFile()
{
    const DbFile file(dbFilePath());
    // The file path is built before the question, so a number string that cannot name a file
    // throws before the user sees the dialog.
    const std::optional<NewInstrumentEntry> entry = m_asker.askNewInstrument(m_actual.thNumberString);
    // An entry that fails dataOK is treated like a cancel: nothing is created.
    if (!entry || !entry->dataOK())
        return false;
    file.create(entry->newDBRecordHeader(m_actual.header));
    return true;
}

void Transfer::writeBlockToDB(const TransferBlock &block)
{
    try {
        // failBlock never returns, so completeWrittenBlocks below runs only when the block was
        // written without error.
        writeBlockUnflushed(block);
    } catch (const Error &e) {
        failBlock(e, block.number);
    }
    completeWrittenBlocks();
}

void Transfer::writeBlockUnflushed(const TransferBlock &block)
{
    // busy stays alive through the catch block below, so the busy state ends only after the error
    // lines are shown.
    const BlockWriting busy(m_progress);
    processActualHeader(block);
    // The lines start with a blank line and the start line; the remaining lines are added only
    // when writing succeeds.
    WrittenBlock written{block, dbFilePath(), {transfertext::blankLine(), transfertext::blockStarted(block.number)}};
    try {
        // Readings up to 00:00 tomorrow are accepted; later ones come from a clock set wrong.
        const DateTime now = toDateTime(m_clock.now());
        const DeviceMinute lastAccepted = date2min(now) + kMinutesPerDay;
        BlockRecordStream stream(m_cardFile, block.headerSector, m_actual.productionMinute, lastAccepted);
        // A first pass finds the highest minute, which the growth and the copy's place need.
        stream.readThrough();
        const DeviceMinute maxMinute = stream.maxMinute();
        // rewind restarts the stream for the second pass, which writeTransfer reads.
        stream.rewind();
        SkippedReadings skipped;
        DbFile(written.dbFilePath).writeTransfer(stream, maxMinute, lastAccepted, now, DbFile::Flush::Later, &skipped);
        // Skips counted by the stream while it reads are joined to those counted while writing, so
        // a single line reports both.
        skipped += stream.skipped();
        written.lines << transfertext::blockWritten(m_actual.thNumberString, m_actual.blockStartMinute,
                                                    stream.byteLength());
        if (const QString line = transfertext::readingsSkipped(skipped); !line.isEmpty())
            written.lines << line;
        written.lines << transfertext::blockWrittenOk() << transfertext::blankLine();
    } catch (const Error &) {
        // The block's first lines are shown before the error, after those of the blocks before it.
        completeWrittenBlocks();
        for (const QString &line : written.lines)
            m_progress.addLine(line);
        throw;
    }
    // Only a block written without error joins the queue; it waits there for completeWrittenBlocks
    // to flush and mark it.
    m_written.append(written);
}

void Transfer::completeWrittenBlocks()
{
    // The queue is emptied before flushing. A flush error therefore cannot leave these blocks
    // queued for failBlock's own call to complete them a second time.
    const QList<WrittenBlock> written = std::exchange(m_written, {});
    QStringList files;
    QList<int> numbers;
    for (const WrittenBlock &w : written) {
        numbers << w.block.number;
        // Several blocks of one instrument share a file, and that file is flushed only once.
        if (!files.contains(w.dbFilePath))
            files << w.dbFilePath;
    }
    try {
        for (const QString &file : files)
            DbFile(file).flush();
    } catch (const Error &e) {
        if (numbers.isEmpty())
            throw;
        // A failed flush leaves every queued block unmarked, so the message names all their
        // numbers.
        rethrowNotWritten(e, numbers);
    }
    if (!written.isEmpty())
        markWrittenBlocks(written, numbers);
}

void Transfer::markWrittenBlocks(const QList<WrittenBlock> &written, const QList<int> &numbers)
{
    // The writer is held in an optional so that it is built inside the try. A failure to open the
    // card is then caught like a failed flag, with marked still 0.
    std::optional<RecordedFlagWriter> flags;
    qsizetype marked = 0;
    QString failure;
    try {
        flags.emplace(m_cardFile);
        // marked counts the flags set so far. After an error it is the index of the failing block,
        // and because numbers follows written's order, numbers.mid(marked) names that block and
        // those after it.
        for (; marked < written.size(); ++marked)
            flags->set(written.at(marked).block.headerSector);
    } catch (const Error &e) {
        // The flags before this one are written; the message names the blocks from this one on.
        failure = transfertext::blockNotMarked(numbers.mid(marked)) + e.message();
    }
    // The card is flushed only when some flag was set. If that flush fails, any earlier setting
    // failure comes first in the message, followed by the unconfirmed blocks.
    if (marked > 0) {
        try {
            flags->flush();
        } catch (const Error &e) {
            const QString unconfirmed = transfertext::blockMarkNotConfirmed(numbers.first(marked)) + e.message();
            throw FileError(failure.isEmpty() ? unconfirmed : failure + QLatin1Char('\n') + unconfirmed);
        }
    }
    // The blocks marked are complete: their lines are shown before the others' failure.
    for (const WrittenBlock &w : written.first(marked)) {
        for (const QString &line : w.lines)
            m_progress.addLine(line);
    }
    // A setting failure is thrown only after the marked blocks' lines are shown, and it is always
    // thrown as FileError, whatever the kind of the original error.
    if (!failure.isEmpty())
        throw FileError(failure);
}

void Transfer::failBlock(const Error &e, int blockNumber)
{
    try {
        // The blocks queued before this one are completed first. If that fails as well, both
        // messages go out together, the earlier one first, in the kind of the earlier error.
        completeWrittenBlocks();
    } catch (const Error &earlier) {
        rethrowAs(earlier, earlier.message() + QLatin1Char('\n') + e.message() + QLatin1Char('\n')
                               + transfertext::blockNotWritten({blockNumber}));
    }
    rethrowNotWritten(e, {blockNumber});
}

void Transfer::writeSelectedBlockToDB(const std::optional<TransferBlock> &block)
{
    // With no block, the user is told and the queue is left as it is.
    if (!block) {
        m_dialogs.error(transfertext::noBlockSelected());
        return;
    }
    handleBlock(*block);
    completeWrittenBlocks();
}

void Transfer::handleBlock(const TransferBlock &block)
{
    bool write = false;
    try {
        processActualHeader(block);
        // An unknown instrument's block is written only if the user agrees and then completes
        // registration. Declining either step returns without writing and without an error.
        if (!dbFileExists()) {
            if (!m_dialogs.confirm(transfertext::registerQuestion(m_actual.thNumberString), ConfirmButtons::YesNo,
                                   MessageIcon::Question)
                || !createDBFile()) {
                return;
            }
            m_progress.instrumentRegistered(m_actual.thNumberString);
            write = true;
        } else {
            // A known instrument's block is written without a question when it is not yet marked
            // or the run is forced; otherwise it is written only if the user agrees to overwrite.
            write =
                !m_actual.blockMarkedAsRecorded || m_forcedReading
                || m_dialogs.confirm(transfertext::overwriteQuestion(), ConfirmButtons::YesNo, MessageIcon::Warning);
        }
        if (write)
            writeBlockUnflushed(block);
    } catch (const Error &e) {
        failBlock(e, block.number);
    }
}

int Transfer::transferNewBlocks(const QList<TransferBlock> &blocks, bool everyBlockRead)
{
    return transferBlocks(false, blocks, everyBlockRead);
}

int Transfer::transferAllBlocks(const QList<TransferBlock> &blocks, bool everyBlockRead)
{
    return transferBlocks(true, blocks, everyBlockRead);
}

int Transfer::transferBlocks(bool forced, const QList<TransferBlock> &blocks, bool everyBlockRead)
{
    // The forced flag outlives the run: handleBlock reads it, and forcedReading reports it
    // afterwards.
    m_forcedReading = forced;
    int count = 0;
    for (const TransferBlock &block : blocks) {
        try {
            // The header is read here so that recorded blocks can be skipped before any question.
            // A header that cannot be read ends the whole run, because failBlock completes the
            // earlier blocks and throws.
            processActualHeader(block);
        } catch (const Error &e) {
            failBlock(e, block.number);
        }
        // count includes blocks that the user then declines to register or overwrite.
        if (m_actual.blockMarkedAsRecorded && !m_forcedReading)
            continue;
        ++count;
        handleBlock(block);
        // blockVisited is called only when handleBlock returns, not when it throws.
        m_progress.blockVisited(block.number);
    }
    completeWrittenBlocks();
    // With no block to handle, the user is told and no closing lines are added.
    if (count == 0) {
        m_dialogs.information(transfertext::noNewBlocks());
        return 0;
    }
    m_progress.addLine(transfertext::runFinished());
    // Blocks after a damaged header were never seen: the run does not claim them.
    m_progress.addLine(everyBlockRead ? transfertext::runSummary(count) : transfertext::runSummaryIncomplete(count));
    return count;
}

} // namespace th
