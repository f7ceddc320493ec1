#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace th {

class TIniParameters;
class UserDialogs;

// The formatting window: the output of a card preparation, shown beside the main window.
class TfFormat : public QWidget
{
    Q_OBJECT

public:
    TfFormat(TIniParameters &ini, UserDialogs &dialogs);
    ~TfFormat() override;

    static constexpr QSize kDesignSize{300, 343};

    TIniParameters &ini;
    QPlainTextEdit *Memo1 = nullptr;

private:
    void FormCreate();
    void FormDestroy();

    UserDialogs &m_dialogs;
};

} // namespace th
