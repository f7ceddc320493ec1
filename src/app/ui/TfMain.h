#pragma once

#include "app/TRusClipboard.h"
#include "app/ui/WindowContext.h"
#include "card/CardVolume.h"
#include "common/TimeBase.h"
#include "platform/DriveEntry.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace th {

class CardPreparation;
class RadioGroup;
class ViewerList;
struct ReportRequest;
class VolumeFormatter;
class TIniParameters;
class TfNewTH;
class TfSDMap;

// The main window: a page control with the card, logbooks, settings and
// service tabs. It owns the settings controls, the generated file list and the
// selected card, and it starts and ends the program's run.
class TfMain : public QWidget
{
    Q_OBJECT

public:
    explicit TfMain(WindowContext &context);
    ~TfMain() override;

    // The card data file of the selected card.
    QString SDFileName() const;
    // Enables or disables the four report buttons of the logbooks tab together.
    void enableBrowsingButtons(bool enabled);
    // Empties the instrument details and disables what needs a selected instrument.
    void clearTHData();
    // Lets the card map read the selected card and follow its clicks here.
    void connectCardMap(TfSDMap &map);
    // Gives the card map its transfer: registration through the dialog, lines
    // into Memo2 as well, the instrument list rebuilt after a registration.
    void connectTransfer(TfSDMap &map, TfNewTH &newTH);
    // Reads the instrument selected in ListBox2 and shows its details; nothing without a selection.
    void displayTHData();

    static constexpr QSize kDesignSize{860, 600};
    static inline const QString kCaption =
        QStringLiteral("Сервисная программа обработки данных ТермоГигрометра ");
    static inline const QString kVersion = QStringLiteral("v1.28.2");

    WindowContext &context; // also holds the start options: named devices and cards, demo mode
    TIniParameters &ini;
    bool iniDone = false;
    QString driveRoot;            // mount point or folder of the selected card
    CardVolume cardVolume{context.dialogs}; // the selected card and its volume
    QList<DriveEntry> driveEntries; // what stands behind each line of ListBox1
    QStringList createdFiles;     // every report file written in this run
    QStringList deviceFiles;      // registered instruments
    QStringList deviceHeaderLines; // header lines of the selected instrument
    std::shared_ptr<ViewerList> viewers; // the PDF viewers this run started
    TRusClipboard cb;
    // The formatter of card preparations (tests put their own) and the preparation that runs.
    std::shared_ptr<VolumeFormatter> cardFormatter;
    CardPreparation *runningPreparation = nullptr;
    QString selectedDBFileName;   // database file of the selected instrument
    DateTime selectedTHReCheckDate_T = 0.0; // its next check date
    QString selectedTHReCheckDate; // the same as short date text
    // First and last day with data of each listed instrument, by list
    // position, filled as entries are selected; as long as the list.
    QList<DateTime> dbFirstDay;
    QList<DateTime> dblastDay;

    QTabWidget *PageControl1 = nullptr;

    // "Внешняя память"
    QListWidget *ListBox1 = nullptr;
    QPushButton *bRefreshDiskList = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QPushButton *bBrowse = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *bClearFile = nullptr;
    QSpinBox *seSize = nullptr;
    QPushButton *bIniSD = nullptr;
    QPushButton *bAbort = nullptr;

    // "Журналы и графики"
    QListWidget *ListBox2 = nullptr;
    QPushButton *bRefreshTHList = nullptr;
    QLineEdit *eTHLocation = nullptr;
    QLineEdit *eCompany = nullptr;
    QLineEdit *eRespPerson = nullptr;
    QPushButton *bStoreModifications = nullptr;
    QLabel *lCheck = nullptr;
    QLabel *lSensorList = nullptr;
    QLabel *dbDataFrom = nullptr;
    QLabel *dbDataTo = nullptr;
    QPushButton *bShowDBFStructure = nullptr;
    RadioGroup *rgSensor = nullptr;
    QCheckBox *cbHumOn = nullptr;
    QPushButton *bClosePdfBrowsers = nullptr;
    QPushButton *bTakeLastDays = nullptr;
    QSpinBox *seLastDays = nullptr;
    QSpinBox *seStartPageNum = nullptr;
    QDateEdit *dtpFirstDay = nullptr;
    QDateEdit *dtpLastDay = nullptr;
    QCheckBox *cbManyWindows = nullptr;
    QPushButton *bShowLogBook = nullptr;
    QPushButton *bGraphForMAnyDays = nullptr;
    QDateEdit *dpGraphDate = nullptr;
    QPushButton *bGraph = nullptr;
    QDateEdit *detTableDate = nullptr;
    QPushButton *bTable = nullptr;

    // "Настройки"
    QLineEdit *eDataDir = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QLineEdit *ePdfDir = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QCheckBox *cbCloseGraphs = nullptr;
    QCheckBox *cbDelFiles = nullptr;
    QCheckBox *cbExcelFormat = nullptr;
    QLineEdit *eARPath = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QSpinBox *sePage = nullptr;

    // "Служебное"
    QWidget *servicePanel = nullptr;
    QPushButton *bBrowseFileStructure = nullptr;
    QPushButton *bUnrecorded = nullptr;
    QLabel *lDataBlock = nullptr;
    QLabel *lDataBlockBeg = nullptr;
    QLabel *lDataBlockEnd = nullptr;

signals:
    // The user closed the main window: the run ends.
    void closed();

public slots:
    void ApplicationEvents1Idle();
    void SpeedButton1Click(QLineEdit *folderEdit);
    void SpeedButton3Click();

    void ListBox1Click();
    void bRefreshDiskListClick();
    void bBrowseClick();
    void SaveAllNewSDData();
    void bClearFileClick();
    void bIniSDClick();
    void bAbortClick();

    void ListBox2Click();
    void bRefreshTHListClick();
    void eTHLocationChange();
    void bStoreModificationsClick();
    void bBrowseFileStructureClick();
    void bClosePdfBrowsersClick();
    void bTakeLastDaysClick();
    void bShowLogBookClick();
    void bGraphForMAnyDaysClick();
    void bGraphClick();
    void bTableClick();
    void bUnrecordedClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildCardTab();
    QWidget *buildReportsTab();
    QWidget *buildSettingsTab();
    QWidget *buildServiceTab();
    void connectHandlers();
    // Connects a button's click to a handler run under the error guard.
    void onClick(QPushButton *button, void (TfMain::*handler)());

    void FormCreate();
    bool FormCloseQuery();
    void FormDestroy();
    void loadPickerDates();
    void findViewerOnFirstStart();
    void ensureFolder(QLineEdit *folderEdit, const QString &defaultFolder, const QString &failureText);
    void connectViewers();
    // The selected instrument with the texts of the detail boxes and the report options.
    ReportRequest reportRequest() const;
};

} // namespace th
