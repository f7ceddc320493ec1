#pragma once

#include "database/RegistrationAsker.h"
#include "widgets/WindowServices.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace th {

// The new-instrument dialog: where a newly met instrument stands, its
// organisation and responsible person. The texts entered last are kept.
// It answers the transfer's registration question: shown modally, it ends
// with "Принять" (all fields filled) or "Отмена".
class TfNewTH : public QDialog, public RegistrationAsker
{
    Q_OBJECT

public:
    explicit TfNewTH(const WindowServices &services);
    ~TfNewTH() override;

    static constexpr QSize kDesignSize{460, 260};

    std::optional<NewInstrumentEntry> askNewInstrument(const QString &numberString) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void bOKClick();
    void bCanselClick();

private:
    bool dataOK() const;
    NewInstrumentEntry entry() const;
    bool FormCloseQuery() const { return allowToClose; }
    void buildControls();
    void FormCreate();
    void FormDestroy();

    WindowServices m_services;
    UserDialogs &m_dialogs;
    // Answers the window frame's close requests; set once the dialog has ended.
    bool allowToClose = false;
    QLabel *lTHNbr = nullptr;
    QLineEdit *eTHLocationN = nullptr;
    QLineEdit *eCompanyN = nullptr;
    QLineEdit *eRespPersonN = nullptr;
    QPushButton *bOK = nullptr;
    QPushButton *bCansel = nullptr;
};

} // namespace th
