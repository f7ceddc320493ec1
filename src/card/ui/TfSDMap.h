#pragma once

#include "card/CardMap.h"
#include "card/CardMapClick.h"
#include "database/TransferProgress.h"

#include <QByteArray>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QPushButton;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace th {

class Clock;
class RegistrationAsker;
class TIniParameters;
class Transfer;
class UserDialogs;

// The card map window: the tree of the card's data blocks, the listing of a
// block and the transfer buttons. It reports a transfer's progress itself.
class TfSDMap : public QWidget, private TransferProgress
{
    Q_OBJECT

public:
    TfSDMap(TIniParameters &ini, UserDialogs &dialogs);
    ~TfSDMap() override;

    static constexpr QSize kDesignSize{980, 620};

    // What a build reads from the main window at that moment: the card data
    // file, the sector numbers of the selected card and the data folder's check.
    struct CardSource
    {
        QString sdFileName;
        CardFileSectors sectors;
        RegistrationCheck isRegistered;
    };
    // Hooks into the main window, set when the windows are created.
    struct MainWindowHooks
    {
        std::function<CardSource()> card;
        // A click on the tree: the main window's service button and labels follow it.
        std::function<void(const CardMapClick &)> blockClicked;
        // The transfer's side of the main window: the data folder, its log
        // and the instrument list to rebuild after a registration.
        std::function<QString()> dataFolder;
        std::function<void(const QString &)> transferLine;
        std::function<void()> instrumentRegistered;
        // Whether listings keep their tabs (the Excel format setting).
        std::function<bool()> excelFormat;
    };
    MainWindowHooks mainWindow;

    // Builds the tree from the card data file; shows the window when asked,
    // and always for a card without data. A file that cannot be read leaves
    // the previous tree (FileError).
    void showMap(bool show);
    // The top-level block node holding the selection; none for no selection
    // or one in the file node.
    QTreeWidgetItem *getDataBlockRootNode() const;
    void TreeView1Click();
    // Writes the recorded flag of the block header at headerSector; the node is not used.
    void setDataBlockRecorded(QTreeWidgetItem *node, bool set);
    void bUnMarkRecordedClick();
    void bRefreshMapClick();

    // Makes the transfer of this run (one for the run, so that forcedReading
    // carries over); the transfer buttons work once it exists.
    void connectTransfer(RegistrationAsker &asker, const Clock &clock);
    Transfer *transfer() const { return m_transfer.get(); }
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

    QTreeWidget *TreeView1 = nullptr;
    QPushButton *bRefreshMap = nullptr;
    QPushButton *bShowData = nullptr;
    QPushButton *bStopShowData = nullptr;
    QPushButton *bCopyToClipBoard = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *bSaveAllNewDataToHD = nullptr;
    QPushButton *bReadForcedAll = nullptr;
    QPushButton *bSaveDataToHD = nullptr;
    QPushButton *bUnMarkRecorded = nullptr;
    QPlainTextEdit *memo1 = nullptr;

    // Set by "Остановить": the listing ends after the sector it is listing.
    bool abortBrowsig = false;
public slots:
    void bShowDataClick();
    void bStopShowDataClick();
    void bCopyToClipBoardClick();

private:
    void buildControls();
    void connectHandlers();
    void FormCreate();
    void FormDestroy();
    // Child indexes from the top level down to the selected item; empty for none.
    QList<qsizetype> selectionPath() const;
    // Points the transfer at the card and data folder the main window holds now.
    Transfer &preparedTransfer();
    void transferTreeBlocks(bool everyBlock);

    void addLine(const QString &line) override;
    void blockVisited(int blockNumber) override;
    void blockWriting(bool busy) override;
    void instrumentRegistered(const QString &numberString) override;

    TIniParameters &m_ini;
    UserDialogs &m_dialogs;
    // The map shown in the tree, for the click rule and the transfer (its damage).
    CardMap m_map;
    std::unique_ptr<Transfer> m_transfer;
};

} // namespace th
