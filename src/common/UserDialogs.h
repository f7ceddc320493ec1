#pragma once

#include <QString>

namespace th {

enum class ConfirmButtons { OkCancel, YesNo };
enum class MessageIcon { Error, Warning, Information, Question };

// How logic asks or tells the user something. Windows answer with message
// boxes, the command line from its flags, tests from a script.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;

    virtual void error(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    virtual void information(const QString &text) = 0;

    // True for OK or Yes, false for Cancel or No.
    virtual bool confirm(const QString &text, ConfirmButtons buttons, MessageIcon icon = MessageIcon::Question) = 0;
};

} // namespace th
