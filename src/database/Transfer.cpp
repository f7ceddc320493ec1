#include "database/Transfer.h"

#include "card/BlockRecordedFlag.h"
#include "common/Clock.h"
#include "common/Errors.h"
#include "common/UserDialogs.h"
#include "database/BlockRecords.h"
#include "database/DbFile.h"
#include "database/DbFolder.h"
#include "database/RegistrationAsker.h"
#include "database/TransferProgress.h"
#include "database/TransferTexts.h"

namespace th {

namespace {

// Throws an error of the same kind with a new message.
[[noreturn]] void rethrowAs(const Error &e, const QString &message)
{
    if (dynamic_cast<const FileError *>(&e))
        throw FileError(message);
    if (dynamic_cast<const ConversionError *>(&e))
        throw ConversionError(message);
    if (dynamic_cast<const DeviceError *>(&e))
        throw DeviceError(message);
    throw Error(message);
}

[[noreturn]] void rethrowNotWritten(const Error &e, int blockNumber)
{
    rethrowAs(e, e.message() + QLatin1Char('\n') + transfertext::blockNotWritten(blockNumber));
}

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
    const std::optional<NewInstrumentEntry> entry = m_asker.askNewInstrument(m_actual.thNumberString);
    if (!entry || !entry->dataOK())
        return false;
    file.create(entry->newDBRecordHeader(m_actual.header));
    return true;
}

void Transfer::writeBlockToDB(const TransferBlock &block)
{
    QStringList closingLines;
    try {
        closingLines = writeBlockData(block);
    } catch (const Error &e) {
        rethrowNotWritten(e, block.number);
    }
    try {
        setDataBlockRecorded(m_cardFile, block.headerSector, true);
    } catch (const Error &e) {
        rethrowAs(e, transfertext::blockNotMarked(block.number) + e.message());
    }
    for (const QString &line : closingLines)
        m_progress.addLine(line);
}

// Everything up to the mark on the card: the database file is written and
// flushed before the block may count as recorded. Gives the closing lines.
QStringList Transfer::writeBlockData(const TransferBlock &block)
{
    processActualHeader(block);
    m_progress.addLine(transfertext::blankLine());
    m_progress.addLine(transfertext::blockStarted(block.number));
    const BlockRecords stream = buildHDFile(m_cardFile, block.headerSector, m_actual.productionMinute);
    const DbFile file(dbFilePath());
    // Readings up to 00:00 tomorrow are accepted; later ones come from a clock set wrong.
    const DateTime now = toDateTime(m_clock.now());
    file.writeTransfer(stream.records, stream.maxMinute, date2min(now) + kMinutesPerDay, now);
    return {transfertext::blockWritten(m_actual.thNumberString, m_actual.blockStartMinute, stream.byteLength()),
            transfertext::blockWrittenOk(), transfertext::blankLine()};
}

void Transfer::writeSelectedBlockToDB(const std::optional<TransferBlock> &block)
{
    if (!block) {
        m_dialogs.error(transfertext::noBlockSelected());
        return;
    }
    bool write = false;
    try {
        processActualHeader(*block);
        if (!dbFileExists()) {
            if (!m_dialogs.confirm(transfertext::registerQuestion(m_actual.thNumberString), ConfirmButtons::YesNo,
                                   MessageIcon::Question)
                || !createDBFile()) {
                return;
            }
            m_progress.instrumentRegistered(m_actual.thNumberString);
            write = true;
        } else {
            write = !m_actual.blockMarkedAsRecorded || m_forcedReading
                    || m_dialogs.confirm(transfertext::overwriteQuestion(), ConfirmButtons::YesNo,
                                         MessageIcon::Warning);
        }
    } catch (const Error &e) {
        rethrowNotWritten(e, block->number);
    }
    if (write)
        writeBlockToDB(*block);
}

int Transfer::bSaveAllNewDataToHDClick(TransferButton button, const QList<TransferBlock> &blocks)
{
    m_forcedReading = button == TransferButton::AllBlocks;
    int count = 0;
    for (const TransferBlock &block : blocks) {
        try {
            processActualHeader(block);
        } catch (const Error &e) {
            rethrowNotWritten(e, block.number);
        }
        if (m_actual.blockMarkedAsRecorded && !m_forcedReading)
            continue;
        ++count;
        writeSelectedBlockToDB(block);
        m_progress.blockVisited(block.number);
    }
    if (count == 0) {
        m_dialogs.information(transfertext::noNewBlocks());
        return 0;
    }
    m_progress.addLine(transfertext::runFinished());
    m_progress.addLine(transfertext::runSummary(count));
    return count;
}

} // namespace th
