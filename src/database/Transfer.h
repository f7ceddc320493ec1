#pragma once

#include "database/ActualHeader.h"
#include "database/TransferBlock.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace th {

class Clock;
class RegistrationAsker;
class TransferProgress;
class UserDialogs;

// The buttons that start a run over all blocks.
enum class TransferButton {
    AllNewBlocks, // "Все новые блоки", and "Перенос данных"
    AllBlocks,    // "Все блоки": recorded flags are ignored
};

// Moves card blocks into their instruments' database files and marks them as
// recorded on the card. The card map window and the main window keep one for
// the run (it remembers forcedReading); the command line makes its own.
// Errors that stop a block are thrown as th::Error; the block is then not
// marked as recorded and the message says so.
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
    // entry and creates its file (never over an existing one). False when
    // the user cancels; nothing is created then.
    bool createDBFile();

    // Writes one block into its existing database file, flushes it, then
    // marks the block as recorded on the card.
    void writeBlockToDB(const TransferBlock &block);
    // Decides whether and how a block is written (registration, overwrite question).
    void writeSelectedBlockToDB(const std::optional<TransferBlock> &block);
    // Runs over the blocks in map order; gives the number of blocks handled.
    int bSaveAllNewDataToHDClick(TransferButton button, const QList<TransferBlock> &blocks);

private:
    QStringList writeBlockData(const TransferBlock &block);

    UserDialogs &m_dialogs;
    RegistrationAsker &m_asker;
    TransferProgress &m_progress;
    const Clock &m_clock;
    QString m_cardFile;
    QString m_dataFolder;
    bool m_forcedReading = false;
    ActualHeader m_actual;
};

} // namespace th
