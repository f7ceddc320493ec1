#pragma once

#include "database/ActualHeader.h"
#include "database/TransferBlock.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace th {

class Clock;
class Error;
class RegistrationAsker;
class TransferProgress;
class UserDialogs;

// Moves card blocks into their instruments' database files and marks them as
// recorded on the card. The card map window and the main window keep one for
// the run (it remembers forcedReading); the command line makes its own.
// Errors that stop a block are thrown as th::Error; the block is then not
// marked as recorded and the message says so. Within one call the blocks'
// database files are flushed together before any of them is marked, which
// spares a flush per block; the lines of a block are shown once it is marked.
class Transfer
{
public:
    Transfer(UserDialogs &dialogs, RegistrationAsker &asker, TransferProgress &progress, const Clock &clock);

    void setCardFile(const QString &cardFileName) { m_cardFile = cardFileName; }
    void setDataFolder(const QString &dataFolder) { m_dataFolder = dataFolder; }
    bool forcedReading() const { return m_forcedReading; }

    // Reads the block's header; the block being handled from now on.
    const ActualHeader &processActualHeader(const TransferBlock &block);
    const ActualHeader &actualHeader() const { return m_actual; }
    // The database file of the block being handled; FileError for a number
    // string that cannot name a file in the data folder.
    QString dbFilePath() const;
    bool dbFileExists() const;
    // Registers the instrument of the block being handled: asks for the
    // entry and creates its file whole (never over an existing one). False
    // when the user cancels; nothing is created then.
    bool createDBFile();

    // Writes one block into its existing database file, flushes it, then
    // marks the block as recorded on the card.
    void writeBlockToDB(const TransferBlock &block);
    // Decides whether and how a block is written (registration, overwrite question).
    void writeSelectedBlockToDB(const std::optional<TransferBlock> &block);
    // Runs over the blocks in map order and handles those not yet recorded
    // ("Все новые блоки", "Перенос данных"); gives the number of blocks handled.
    // everyBlockRead is false when blocks after the last one given could not
    // be read (a damaged block header, a file cut short): the closing line
    // then says so instead of that every block was written.
    int transferNewBlocks(const QList<TransferBlock> &blocks, bool everyBlockRead = true);
    // The same over every block, recorded or not ("Все блоки"); a selected block
    // is then written again without the overwrite question.
    int transferAllBlocks(const QList<TransferBlock> &blocks, bool everyBlockRead = true);

private:
    // A block written into its database file but not yet flushed and marked.
    struct WrittenBlock
    {
        TransferBlock block;
        QString dbFilePath;
        QStringList lines;
    };

    int transferBlocks(bool forced, const QList<TransferBlock> &blocks, bool everyBlockRead);
    void handleBlock(const TransferBlock &block);
    void writeBlockUnflushed(const TransferBlock &block);
    // Flushes the database files of the written blocks, only then marks the
    // blocks on the card (one flush of the card), and shows their lines.
    void completeWrittenBlocks();
    // Sets the blocks' recorded flags and shows the lines of those marked; a
    // failure names exactly the blocks whose flags were not written.
    void markWrittenBlocks(const QList<WrittenBlock> &written, const QList<int> &numbers);
    // Completes the blocks written so far, then throws the error of a block
    // that was not written.
    [[noreturn]] void failBlock(const Error &e, int blockNumber);

    UserDialogs &m_dialogs;
    RegistrationAsker &m_asker;
    TransferProgress &m_progress;
    const Clock &m_clock;
    QString m_cardFile;
    QString m_dataFolder;
    bool m_forcedReading = false;
    ActualHeader m_actual;
    QList<WrittenBlock> m_written;
};

} // namespace th
