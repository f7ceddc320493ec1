#pragma once

#include "common/UserDialogs.h"

#include <functional>

class QTextStream;

namespace th {

// Message boxes of a headless command: information and warnings go to the
// messages stream (the output, or the error stream where the output carries
// only the command's result), errors to the error stream; a question is
// printed there with the answer that the command's options give.
class CommandDialogs : public UserDialogs
{
public:
    using Answer = std::function<bool(const QString &question)>;

    CommandDialogs(QTextStream &messages, QTextStream &err, Answer answer);
    // Every question answered the same, as by a --yes flag or its absence.
    CommandDialogs(QTextStream &messages, QTextStream &err, bool answer);

    void error(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text, ConfirmButtons buttons, MessageIcon icon) override;

    // Whether an error box was shown: the command then ends with exit code 1.
    bool errorShown() const { return m_errorShown; }

private:
    QTextStream &m_out;
    QTextStream &m_err;
    Answer m_answer;
    bool m_errorShown = false;
};

} // namespace th
