/*
 * Implements UserDialogs on a text stream, so every message becomes one line on the error stream.
 */
#include "app/StreamDialogs.h"

#include <QTextStream>

namespace th {

StreamDialogs::StreamDialogs(QTextStream &err)
    : m_err(err)
{
}

void StreamDialogs::error(const QString &text)
{
    m_err << text << Qt::endl;
}

void StreamDialogs::warning(const QString &text)
{
    m_err << text << Qt::endl;
}

void StreamDialogs::information(const QString &text)
{
    m_err << text << Qt::endl;
}

// The icon is ignored; the question is printed with the answer taken, and confirm always returns
// true.
bool StreamDialogs::confirm(const QString &text, ConfirmButtons buttons, MessageIcon)
{
    m_err << text << (buttons == ConfirmButtons::YesNo ? QStringLiteral(": да") : QStringLiteral(": OK"))
          << Qt::endl;
    return true;
}

} // namespace th
