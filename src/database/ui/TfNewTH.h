#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace th {

class TIniParameters;
class UserDialogs;

// The new-instrument dialog: where a newly met instrument stands, its
// organisation and responsible person. The texts entered last are kept.
class TfNewTH : public QDialog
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

private:
    void buildControls();
    void FormCreate();
    void FormDestroy();

    TIniParameters &m_ini;
    UserDialogs &m_dialogs;
};

} // namespace th
