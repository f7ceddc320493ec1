#pragma once

#include "card/CardMap.h"
#include "card/CardMapClick.h"
#include "card/ui/CardSource.h"
#include "database/TransferProgress.h"
#include "widgets/WindowServices.h"

#include <QByteArray>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTreeView;

namespace th {

class CardMapModel;
class LineTableView;
class RegistrationAsker;
class Transfer;

// The card map window: the tree of the card's data blocks, the listing of a
// block and the transfer buttons. It reports a transfer's progress itself.
class TfSDMap : public QWidget, private TransferProgress
{
    Q_OBJECT

public:
    TfSDMap(const WindowServices &services, RegistrationAsker &asker);
    ~TfSDMap() override;

    static constexpr QSize kDesignSize{980, 620};

signals:
    // A selection in the tree: the service tab's labels and button follow it.
    void blockClicked(const th::CardMapClick &click);
    // A line of a transfer's report, for the main window's log too.
    void transferLine(const QString &line);
    // A transfer registered an instrument: the instrument list is rebuilt.
    void instrumentAdded();

public slots:
    // "Просмотр внешней памяти": the map of the card, shown.
    void showCard(const th::CardSource &card);
    // "Перенос данных" of the main window: the map of the card, built without
    // showing it, then every new block transferred.
    void transferCard(const th::CardSource &card);
    // The card was cleared: its listing goes.
    void clearListing();
    // The service tab's "Сбросить флаг считанных данных": only while "UnReс" may act.
    void unmarkSelectedBlock();

private slots:
    void bShowDataClick();
    void bStopShowDataClick();
    void bCopyToClipBoardClick();

private:
    // Builds the tree from the card data file; shows the window when asked,
    // and always for a card without data. A file that cannot be read leaves
    // the previous tree (FileError).
    void showMap(bool show);
    // The top-level row of the block node holding the selection; none for no
    // selection or one in the file node.
    std::optional<int> getDataBlockRootNode() const;
    void TreeView1Click();
    // Writes the recorded flag of the block header at headerSector; the node is not used.
    void setDataBlockRecorded(bool set);
    void bUnMarkRecordedClick();
    void bRefreshMapClick();

    // "Все новые блоки" and "Перенос данных": the blocks of the tree not yet recorded.
    void bSaveAllNewDataToHDClick();
    // "Все блоки": every block of the tree.
    void bReadForcedAllClick();
    // "Выбранный блок": the block of the tree's selection, then the map again.
    void bSaveDataToHDClick();

    // The file header's used-sector count, from the latest build.
    std::int32_t lastUsedSector = 0;
    // Number string of the instrument of the block last read.
    QString thNumberString;
    // Byte position of the block header that setDataBlockRecorded rewrites.
    qint64 headerSector = 0;
    // The last sector the latest build tested for the block magic.
    QByteArray blockHeaderBuffer;

    // Set by "Остановить": the listing ends after the sector it is listing.
    bool abortBrowsig = false;
    void buildControls();
    void connectHandlers();
    void FormCreate();
    void FormDestroy();
    // Child indexes from the top level down to the selected item; empty for none.
    QList<qsizetype> selectionPath() const;
    // Points the transfer at the card of the tree and the data folder of the settings.
    Transfer &preparedTransfer();
    void transferTreeBlocks(bool everyBlock);

    void addLine(const QString &line) override;
    void blockVisited(int blockNumber) override;
    void blockWriting(bool busy) override;
    void instrumentRegistered(const QString &numberString) override;

    WindowServices m_services;
    UserDialogs &m_dialogs;
    // The card whose map the tree shows: the listing and the transfers read it.
    CardSource m_card;
    QTreeView *TreeView1 = nullptr;
    // The map shown in the tree; its nodes are made as the tree shows them.
    CardMapModel *m_mapModel = nullptr;
    QPushButton *bRefreshMap = nullptr;
    QPushButton *bShowData = nullptr;
    QPushButton *bStopShowData = nullptr;
    QPushButton *bCopyToClipBoard = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *bSaveAllNewDataToHD = nullptr;
    QPushButton *bReadForcedAll = nullptr;
    QPushButton *bSaveDataToHD = nullptr;
    QPushButton *bUnMarkRecorded = nullptr;
    LineTableView *memo1 = nullptr;

    std::unique_ptr<Transfer> m_transfer;
};

} // namespace th
