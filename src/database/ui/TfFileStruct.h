#pragma once

#include "widgets/WindowServices.h"

#include <QWidget>

class QTextEdit;

namespace th {

// The structure view of a device database file: one text view filling the window.
class TfFileStruct : public QWidget
{
    Q_OBJECT

public:
    explicit TfFileStruct(const WindowServices &services);
    ~TfFileStruct() override;

    static constexpr QSize kDesignSize{720, 540};

public slots:
    // Shows the window with the view of the file; on a failure the lines read
    // so far stay and the error is shown.
    void showFile(const QString &dbFileName);

private:
    // Builds the view of fileName. On a failure the lines shown so far stay
    // and the error is thrown on to the handler's guard.
    void showFileStruct();
    void FormCreate();
    void FormDestroy();

    WindowServices m_services;
    UserDialogs &m_dialogs;
    QString fileName;
    QTextEdit *re = nullptr;
};

} // namespace th
