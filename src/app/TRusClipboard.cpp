/*
 * Reads and writes plain text on the system clipboard through QGuiApplication, and formats line
 * lists for it.
 */
#include "app/TRusClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace th {

void TRusClipboard::setTextBuf(const QString &text) const
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QString TRusClipboard::text() const
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

// The last line gets CR LF too, and an empty list gives an empty string.
QString TRusClipboard::linesText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace th
