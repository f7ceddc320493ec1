#pragma once

#include "common/UserDialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace th::test {

// Records every message and answers confirmations from a queue of answers
// set by the test (OK/Yes when the queue is empty), so no box ever blocks.
class ScriptedDialogs : public UserDialogs
{
public:
    struct Message
    {
        MessageIcon icon;
        QString text;
    };

    void error(const QString &text) override { messages.append({MessageIcon::Error, text}); }
    void warning(const QString &text) override { messages.append({MessageIcon::Warning, text}); }
    void information(const QString &text) override { messages.append({MessageIcon::Information, text}); }
    bool confirm(const QString &text, ConfirmButtons, MessageIcon icon) override
    {
        messages.append({icon, text});
        return answers.isEmpty() ? true : answers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Message &m : messages)
            out << m.text;
        return out;
    }

    QList<bool> answers;
    QList<Message> messages;
};

} // namespace th::test
