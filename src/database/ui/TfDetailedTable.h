#pragma once

#include "database/TableDays.h"
#include "database/TableLine.h"

#include <QWidget>

#include <functional>

class QDateEdit;
class QPushButton;
class QTextEdit;

namespace th {

class TIniParameters;
class UserDialogs;

// The detailed table window: every recorded minute of one day as a line of text.
class TfDetailedTable : public QWidget
{
    Q_OBJECT

public:
    TfDetailedTable(TIniParameters &ini, UserDialogs &dialogs);
    ~TfDetailedTable() override;

    static constexpr QSize kDesignSize{820, 560};

    // Set to stop a table that is being built; the build tests it after every line.
    bool abortNow = false;

    // What the table shows; the main window sets these when it opens the window.
    // The database file of the last build.
    QString fileName;
    // The table day: the main window's picker, which this window moves.
    QDateEdit *tableDay = nullptr;
    // The database file of the instrument selected in the main list; empty
    // without a selection (the list was rebuilt while this window stayed open).
    std::function<QString()> selectedFile;
    // Whether the TAB after the time column stays (the Excel format setting).
    std::function<bool()> excelFormat;

    QPushButton *bClose = nullptr;
    QPushButton *prevDay = nullptr;
    QPushButton *nextDay = nullptr;
    QDateEdit *showDateDT = nullptr;
    QTextEdit *re = nullptr;

public slots:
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
    void onHandler(QPushButton *button, void (TfDetailedTable::*handler)());

    void buildOnce();
    void appendLines(const TableLines &lines);
    void selectLine(int lineNumber);
    // Moves the table day within the selected instrument's days with data.
    void moveDay(bool forward);
    void setTableDay(const QDate &day);
    QDate currentTableDay() const;

    TIniParameters &m_ini;
    UserDialogs &m_dialogs;
    bool m_building = false;
    bool m_rebuildRequested = false;
    int m_lineCount = 0;
    // The days with data of the file they were read from, read once per file.
    QString m_daysFile;
    TableDays m_days;
};

} // namespace th
