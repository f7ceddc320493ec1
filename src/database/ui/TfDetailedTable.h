#pragma once

#include "database/TableDays.h"
#include "database/TableLine.h"
#include "widgets/WindowServices.h"

#include <QWidget>

class QDateEdit;
class QPushButton;

namespace th {

class LineTableView;

// The detailed table window: every recorded minute of one day as a row of a table.
class TfDetailedTable : public QWidget
{
    Q_OBJECT

public:
    explicit TfDetailedTable(const WindowServices &services);
    ~TfDetailedTable() override;

    static constexpr QSize kDesignSize{820, 560};

signals:
    // The window moved its day: the main window's day picker follows.
    void dayChanged(const QDate &day);

public slots:
    // "Детальная таблица": shows the window and builds the table of the day.
    void openDay(const QString &dbFileName, const QDate &day);
    // The instrument selected in the main list; empty after the list was
    // rebuilt, when the day buttons leave the day as it is.
    void setSelectedFile(const QString &dbFileName);
    // The main window closes: a running build stops.
    void stopBuild();

private slots:
    // Builds the table of the table day; a request while a build runs stops
    // that build and starts again.
    void buildTable();
    void prevDayClick();
    void nextDayClick();
    void showDateDTOnChange();
    void bCloseClick();

private:
    void buildControls();
    void FormCreate();
    void FormDestroy();

    void buildOnce();
    void appendLines(const TableLines &lines);
    // Moves the table day within the selected instrument's days with data.
    void moveDay(bool forward);
    void setTableDay(const QDate &day);

    WindowServices m_services;
    UserDialogs &m_dialogs;
    // Set to stop a table that is being built; the build tests it after every line.
    bool abortNow = false;
    // The database file of the last build.
    QString fileName;
    // The instrument selected in the main list now.
    QString m_selectedFile;
    QPushButton *bClose = nullptr;
    QPushButton *prevDay = nullptr;
    QPushButton *nextDay = nullptr;
    QDateEdit *showDateDT = nullptr;
    LineTableView *re = nullptr;
    bool m_building = false;
    bool m_rebuildRequested = false;
    int m_lineCount = 0;
    // The days with data of the file they were read from, read once per file.
    QString m_daysFile;
    TableDays m_days;
};

} // namespace th
