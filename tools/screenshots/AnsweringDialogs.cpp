/*
 * Stands in for the user's message boxes. Each message goes to stderr, prefixed with its kind, and
 * confirm always answers yes, whatever buttons or icon were asked for.
 */
#include "AnsweringDialogs.h"

#include <QTextStream>

namespace th::screenshots {

namespace {

void print(const char *kind, const QString &text)
{
    QTextStream(stderr) << kind << ": " << text << Qt::endl;
}

} // namespace

void AnsweringDialogs::error(const QString &text)
{
    print("error", text);
}

void AnsweringDialogs::warning(const QString &text)
{
    print("warning", text);
}

void AnsweringDialogs::information(const QString &text)
{
    print("information", text);
}

bool AnsweringDialogs::confirm(const QString &text, ConfirmButtons, MessageIcon)
{
    print("question (yes)", text);
    return true;
}

} // namespace th::screenshots
