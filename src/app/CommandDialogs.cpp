/*
 * Answers the UserDialogs calls of a headless command with text on streams instead of windows.
 * Information and warnings go to the messages stream. Errors go to the error stream and are
 * remembered for the exit code. A confirmation asks the Answer function, then prints the question
 * with the answer it got. The bool constructor wraps a fixed answer in such a function.
 */
#include "app/CommandDialogs.h"

#include <QTextStream>

namespace th {

CommandDialogs::CommandDialogs(QTextStream &messages, QTextStream &err, Answer answer)
    : m_out(messages)
    , m_err(err)
    , m_answer(std::move(answer))
{
}

CommandDialogs::CommandDialogs(QTextStream &messages, QTextStream &err, bool answer)
    : CommandDialogs(messages, err, [answer](const QString &) { return answer; })
{
}

// The flag is set before printing so that a caller can later end with exit code 1; the messages
// stream is flushed first to keep the order.
void CommandDialogs::error(const QString &text)
{
    m_errorShown = true;
    m_out.flush();
    m_err << text << Qt::endl;
}

void CommandDialogs::warning(const QString &text)
{
    m_out << text << '\n';
}

void CommandDialogs::information(const QString &text)
{
    m_out << text << '\n';
}

// The printed answer follows the buttons: Да/Нет for YesNo, OK/Отмена for any other set; the icon
// is ignored.
bool CommandDialogs::confirm(const QString &text, ConfirmButtons buttons, MessageIcon)
{
    const bool yes = m_answer(text);
    QString answer;
    if (buttons == ConfirmButtons::YesNo)
        answer = yes ? QStringLiteral("Да") : QStringLiteral("Нет");
    else
        answer = yes ? QStringLiteral("OK") : QStringLiteral("Отмена");
    m_out << text << ' ' << answer << '\n';
    return yes;
}

} // namespace th
