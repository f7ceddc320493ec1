// The main window's handlers that the card, registry and report work fill in,
// and their connections to the controls.
#include "widgets/HandlerGuard.h"
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace th {

// Turns a parameterless member handler into a click slot: every click runs it inside guarded,
// which is given the window's dialogs, so each button below needs only this one line.
void TfMain::onClick(QPushButton *button, void (TfMain::*handler)())
{
    connect(button, &QPushButton::clicked, this,
            [this, handler] { guarded(context.dialogs, [this, handler] { (this->*handler)(); }); });
}

// Reads the control members when it connects them, so the tabs that create those controls must
// already have been built when this runs.
void TfMain::connectHandlers()
{
    // The clicked item is dropped; ListBox1Click is called with no arguments, as for the button
    // handlers.
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this] { guarded(context.dialogs, [this] { ListBox1Click(); }); });
    onClick(bRefreshDiskList, &TfMain::bRefreshDiskListClick);
    onClick(bBrowse, &TfMain::bBrowseClick);
    onClick(BitBtn1, &TfMain::SaveAllNewSDData);
    onClick(bClearFile, &TfMain::bClearFileClick);
    onClick(bIniSD, &TfMain::bIniSDClick);
    onClick(bAbort, &TfMain::bAbortClick);

    connect(ListBox2, &QListWidget::itemClicked, this,
            [this] { guarded(context.dialogs, [this] { ListBox2Click(); }); });
    onClick(bRefreshTHList, &TfMain::bRefreshTHListClick);
    // The three detail edits share one handler, so typing in any of them ends in
    // eTHLocationChange.
    for (QLineEdit *edit : {eTHLocation, eCompany, eRespPerson}) {
        connect(edit, &QLineEdit::textChanged, this,
                [this] { guarded(context.dialogs, [this] { eTHLocationChange(); }); });
    }
    onClick(bStoreModifications, &TfMain::bStoreModificationsClick);
    // The reports tab and the service tab each have a button for the file structure, and both open
    // the same view.
    onClick(bShowDBFStructure, &TfMain::bBrowseFileStructureClick);
    onClick(bBrowseFileStructure, &TfMain::bBrowseFileStructureClick);
    onClick(bClosePdfBrowsers, &TfMain::bClosePdfBrowsersClick);
    onClick(bTakeLastDays, &TfMain::bTakeLastDaysClick);
    onClick(bShowLogBook, &TfMain::bShowLogBookClick);
    onClick(bGraphForMAnyDays, &TfMain::bGraphForMAnyDaysClick);
    onClick(bGraph, &TfMain::bGraphClick);
    onClick(bTable, &TfMain::bTableClick);
    onClick(bUnrecorded, &TfMain::bUnrecordedClick);

    // SpeedButton1Click takes the edit it fills, so the data folder and PDF folder buttons share
    // it and differ only in the edit passed.
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this] { guarded(context.dialogs, [this] { SpeedButton1Click(eDataDir); }); });
    connect(SpeedButton2, &QPushButton::clicked, this,
            [this] { guarded(context.dialogs, [this] { SpeedButton1Click(ePdfDir); }); });
    onClick(SpeedButton3, &TfMain::SpeedButton3Click);
}

} // namespace th
