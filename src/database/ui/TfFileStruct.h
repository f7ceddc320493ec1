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

private:
    void FormCreate();
    void FormDestroy();

    TIniParameters &m_ini;
    UserDialogs &m_dialogs;
};

} // namespace th
