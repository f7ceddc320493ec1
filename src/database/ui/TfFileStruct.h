#pragma once

#include <QWidget>

class QTextEdit;

namespace th {

class TIniParameters;
class UserDialogs;

// The structure view of a device database file: one text view filling the window.
class TfFileStruct : public QWidget
{
    Q_OBJECT

public:
    TfFileStruct(TIniParameters &ini, UserDialogs &dialogs);
    ~TfFileStruct() override;

    static constexpr QSize kDesignSize{720, 540};

    QString fileName;
    QTextEdit *re = nullptr;

    // Builds the view of fileName. On a failure the lines shown so far stay
    // and the error is thrown on to the handler's guard.
    void showFileStruct();

private:
    void FormCreate();
    void FormDestroy();

    TIniParameters &m_ini;
    UserDialogs &m_dialogs;
};

} // namespace th
