#pragma once

#include <QWidget>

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

    QPushButton *bClose = nullptr;
    QPushButton *prevDay = nullptr;
    QPushButton *nextDay = nullptr;
    QDateEdit *showDateDT = nullptr;
    QTextEdit *re = nullptr;

public slots:
    void bCloseClick();

private:
    void buildControls();
    void FormCreate();
    void FormDestroy();

    TIniParameters &m_ini;
    UserDialogs &m_dialogs;
};

} // namespace th
