#pragma once

#include "common/UserDialogs.h"

#include <QTextStream>

namespace th {

// Dialogs of the card commands: messages go to the error stream, and a
// confirmation is answered by the command's --yes flag.
class CardCommandDialogs : public UserDialogs
{
public:
    CardCommandDialogs(QTextStream &err, bool yes)
        : m_err(err)
        , m_yes(yes)
    {
    }

    void error(const QString &text) override { m_err << text << Qt::endl; }
    void warning(const QString &text) override { m_err << text << Qt::endl; }
    void information(const QString &text) override { m_err << text << Qt::endl; }
    bool confirm(const QString &text, ConfirmButtons, MessageIcon) override
    {
        if (!m_yes)
            m_err << text << QStringLiteral(" - нет: подтвердите ключом --yes") << Qt::endl;
        return m_yes;
    }

private:
    QTextStream &m_err;
    bool m_yes;
};

} // namespace th
