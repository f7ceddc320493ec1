#pragma once

#include "card/ui/FormatLog.h"
#include "widgets/WindowServices.h"

#include <QWidget>

class QPlainTextEdit;

namespace th {

// The formatting window: the output of a card preparation, shown beside the main window.
class TfFormat : public QWidget, public FormatLog
{
    Q_OBJECT

public:
    explicit TfFormat(const WindowServices &services);
    ~TfFormat() override;

    static constexpr QSize kDesignSize{300, 343};

    void showLog() override;
    void closeLog() override;
    void setLogText(const QString &text) override;
    void clearLog() override;
    int appendLogLine(const QString &line) override;
    void replaceLogLine(int index, const QString &line) override;

private:
    void FormCreate();
    void FormDestroy();

    WindowServices m_services;
    QPlainTextEdit *Memo1 = nullptr;
};

} // namespace th
