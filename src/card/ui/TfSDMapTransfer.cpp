// The card map window's transfer buttons and where the transfer reports:
// the window's text area, the main window's log, the tree's state images and
// the cursor.
#include "app/Settings.h"
#include "card/ui/CardMapModel.h"
#include "card/ui/TfSDMap.h"
#include "database/Transfer.h"
#include "database/TransferBlock.h"
#include "widgets/LineTableView.h"

#include <QGuiApplication>

#include <optional>

namespace th {

namespace {

// The block of a top-level row of the tree: the file node comes first, so
// the row is the block's number.
TransferBlock blockOf(const CardMapModel &model, int row)
{
    return {row, model.headerSector(row)};
}

} // namespace

Transfer &TfSDMap::preparedTransfer()
{
    Transfer &transfer = *m_transfer;
    transfer.setCardFile(m_card.sdFileName);
    transfer.setDataFolder(m_services.settings.text(Setting::DataDir));
    return transfer;
}

void TfSDMap::bSaveAllNewDataToHDClick()
{
    transferTreeBlocks(false);
}

void TfSDMap::bReadForcedAllClick()
{
    transferTreeBlocks(true);
}

void TfSDMap::transferTreeBlocks(bool everyBlock)
{
    Transfer &transfer = preparedTransfer();
    memo1->clear();
    QList<TransferBlock> blocks;
    for (int row = 1; row < m_mapModel->rowCount(); ++row)
        blocks.append(blockOf(*m_mapModel, row));
    // Blocks after a damaged header were not read into the tree: the run then says so.
    const bool everyBlockRead = m_mapModel->map().damage.isEmpty();
    everyBlock ? transfer.transferAllBlocks(blocks, everyBlockRead)
               : transfer.transferNewBlocks(blocks, everyBlockRead);
    if (!transfer.actualHeader().thNumberString.isEmpty())
        thNumberString = transfer.actualHeader().thNumberString;
}

void TfSDMap::bSaveDataToHDClick()
{
    Transfer &transfer = preparedTransfer();
    memo1->clear();
    std::optional<TransferBlock> block;
    if (const std::optional<int> row = getDataBlockRootNode())
        block = blockOf(*m_mapModel, *row);
    transfer.writeSelectedBlockToDB(block);
    showMap(true);
}

void TfSDMap::addLine(const QString &line)
{
    memo1->append({{line, {line}}});
    emit transferLine(line);
}

void TfSDMap::blockVisited(int blockNumber)
{
    if (blockNumber > 0 && blockNumber < m_mapModel->rowCount())
        m_mapModel->clearStateImage(blockNumber);
}

void TfSDMap::blockWriting(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TfSDMap::instrumentRegistered(const QString &)
{
    emit instrumentAdded();
}

} // namespace th
