#pragma once

#include "common/UserDialogs.h"

class QTextStream;

namespace th {

// Dialogs of the command line: every message goes to the error stream, and
// questions are answered with the answer the command's flags give.
class ConsoleDialogs : public UserDialogs
{
public:
    explicit ConsoleDialogs(QTextStream &err, bool answer = false);

    void error(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text, ConfirmButtons buttons, MessageIcon icon) override;

private:
    QTextStream &m_err;
    bool m_answer;
};

} // namespace th
