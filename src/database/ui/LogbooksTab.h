#pragma once

#include "common/TimeBase.h"
#include "widgets/WindowServices.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace th {

class RadioGroup;
struct ReportFiles;
struct ReportOutput;
struct ReportRequest;

// What the reports of the logbooks tab work on: the selected instrument, the
// sensor, whether humidity is shown, the period and the day.
struct ReportSelection
{
    QString number;     // empty without a selected instrument
    QString dbFileName; // its database file
    bool internalSensor = true;
    bool humidityShown = true;
    QDate firstDay;
    QDate lastDay;
    QDate graphDay;
};

// The "Журналы и графики" tab: the registry's list of instruments and the
// details of the selected one, and the reports of it.
class LogbooksTab : public QWidget
{
    Q_OBJECT

public:
    LogbooksTab(const WindowServices &services, ReportFiles &files, QWidget *parent = nullptr);

    ReportSelection selection() const;
    // Adds a button to the row of report buttons; it is enabled while an instrument is selected.
    void addReportButton(QAbstractButton *button);
    // Puts the three pickers' days into the settings.
    void storeDates();

signals:
    // Another instrument, sensor, period or day.
    void selectionChanged();
    // The selected instrument's database file; empty when the list was rebuilt.
    void selectedFileChanged(const QString &dbFileName);
    void tableRequested(const QString &dbFileName, const QDate &day);
    void structureRequested(const QString &dbFileName);

public slots:
    void bRefreshTHListClick();
    // The detailed table moved its day.
    void setTableDay(const QDate &day);
    // "Просмотреть структуру файла" here or on the service tab.
    void bBrowseFileStructureClick();

private slots:
    void ListBox2Click();
    void eTHLocationChange();
    void bStoreModificationsClick();
    void bClosePdfBrowsersClick();
    void bTakeLastDaysClick();
    void bShowLogBookClick();
    void bGraphForMAnyDaysClick();
    void bGraphClick();
    void bTableClick();

private:
    void buildControls();
    void connectHandlers();
    void loadDates();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Colours the instruments whose next check has passed or comes soon, the date in a tooltip.
    void markDueChecks();
    void displayTHData();
    void clearTHData();
    void enableBrowsingButtons(bool enabled);
    bool askForInstrument() const;
    ReportRequest reportRequest() const;
    // Where the next report goes; a viewer that failed to start is told once a run.
    void finishReports(const std::function<void(ReportOutput &)> &write);

    WindowServices m_services;
    ReportFiles &m_files;
    QStringList m_deviceFiles;
    QStringList m_deviceHeaderLines;
    QString m_selectedDBFileName;
    QList<QAbstractButton *> m_reportButtons;
    QString m_unstartableViewer;
    int m_rowAtPress = -1;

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
    QCheckBox *cbManyWindows = nullptr;
    QPushButton *bClosePdfBrowsers = nullptr;
    QPushButton *bTakeLastDays = nullptr;
    QSpinBox *seLastDays = nullptr;
    QSpinBox *seStartPageNum = nullptr;
    QDateEdit *dtpFirstDay = nullptr;
    QDateEdit *dtpLastDay = nullptr;
    QHBoxLayout *m_reportRow = nullptr;
    QPushButton *bShowLogBook = nullptr;
    QPushButton *bGraphForMAnyDays = nullptr;
    QDateEdit *dpGraphDate = nullptr;
    QPushButton *bGraph = nullptr;
    QDateEdit *detTableDate = nullptr;
    QPushButton *bTable = nullptr;
};

} // namespace th
