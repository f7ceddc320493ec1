#pragma once

#include <QWidget>

class QPushButton;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace th {

class TIniParameters;
class UserDialogs;
struct WindowContext;

// The card map window: the tree of the card's data blocks, the listing of a
// block and the transfer buttons.
class TfSDMap : public QWidget
{
    Q_OBJECT

public:
    TfSDMap(TIniParameters &ini, UserDialogs &dialogs);
    ~TfSDMap() override;

    static constexpr QSize kDesignSize{980, 620};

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

    // The windows of this run: the listing reads the main window's card file
    // name, column choice and clipboard object.
    WindowContext *context = nullptr;
    // Set by "Остановить": the listing ends after the sector it is listing.
    bool abortBrowsig = false;
    // A block node of the tree keeps its header sector number under this role.
    static constexpr int kHeaderSectorRole = Qt::UserRole;

    // The top-level block node of the current tree item; nothing when no block is selected.
    QTreeWidgetItem *getDataBlockRootNode() const;

public slots:
    void bShowDataClick();
    void bStopShowDataClick();
    void bCopyToClipBoardClick();

private:
    void buildControls();
    void connectHandlers();
    void FormCreate();
    void FormDestroy();

    TIniParameters &m_ini;
    UserDialogs &m_dialogs;
};

} // namespace th
