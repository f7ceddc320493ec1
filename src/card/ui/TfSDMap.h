#pragma once

#include <QWidget>

class QPushButton;
class QTextEdit;
class QTreeWidget;

namespace th {

class TIniParameters;
class UserDialogs;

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
    QTextEdit *memo1 = nullptr;

private:
    void buildControls();
    void FormCreate();
    void FormDestroy();

    TIniParameters &m_ini;
    UserDialogs &m_dialogs;
};

} // namespace th
