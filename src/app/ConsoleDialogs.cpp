/*
 * Implements UserDialogs for the command line. Every message, and the question asked by confirm,
 * goes to the error stream, with Qt::endl flushing each line. confirm ignores its buttons and icon
 * and returns the answer fixed at construction.
 */
#include "app/ConsoleDialogs.h"

#include <QTextStream>

namespace th {

ConsoleDialogs::ConsoleDialogs(QTextStream &err, bool answer)
    : m_err(err)
    , m_answer(answer)
{
}

void ConsoleDialogs::error(const QString &text)
{
    m_err << text << Qt::endl;
}

void ConsoleDialogs::warning(const QString &text)
{
    m_err << text << Qt::endl;
}

void ConsoleDialogs::information(const QString &text)
{
    m_err << text << Qt::endl;
}

bool ConsoleDialogs::confirm(const QString &text, ConfirmButtons, MessageIcon)
{
    m_err << text << Qt::endl;
    // No input is read, so the answer is always the one given at construction, which is false by
    // default.
    return m_answer;
}

} // namespace th
