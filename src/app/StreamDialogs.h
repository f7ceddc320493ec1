#pragma once

#include "common/UserDialogs.h"

class QTextStream;

namespace th {

// The command line's answers: messages go to the error stream, and a question
// about going on is answered Yes, since the command named its work in full.
class StreamDialogs : public UserDialogs
{
public:
    explicit StreamDialogs(QTextStream &err);

    void error(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text, ConfirmButtons buttons, MessageIcon icon) override;

private:
    QTextStream &m_err;
};

} // namespace th
