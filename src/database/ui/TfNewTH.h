#pragma once

#include "database/RegistrationAsker.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace th {

class TIniParameters;
class UserDialogs;

// The new-instrument dialog: where a newly met instrument stands, its
// organisation and responsible person. The texts entered last are kept.
// It answers the transfer's registration question: shown modally, it ends
// with "Принять" (all fields filled) or "Отмена".
class TfNewTH : public QDialog, public RegistrationAsker
{
    Q_OBJECT

public:
    TfNewTH(TIniParameters &ini, UserDialogs &dialogs);
    ~TfNewTH() override;

    static constexpr QSize kDesignSize{460, 260};

    QLabel *lTHNbr = nullptr;
    QLineEdit *eTHLocationN = nullptr;
    QLineEdit *eCompanyN = nullptr;
    QLineEdit *eRespPersonN = nullptr;
    QPushButton *bOK = nullptr;
    QPushButton *bCansel = nullptr;

    // Answers the window frame's close requests; set once the dialog has ended.
    bool allowToClose = false;

    bool dataOK() const;
    NewInstrumentEntry entry() const;
    void bOKClick();
    void bCanselClick();
    bool FormCloseQuery() const { return allowToClose; }

    std::optional<NewInstrumentEntry> askNewInstrument(const QString &numberString) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void FormCreate();
    void FormDestroy();

    TIniParameters &m_ini;
    UserDialogs &m_dialogs;
};

} // namespace th
