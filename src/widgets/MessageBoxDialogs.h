#pragma once

#include "common/UserDialogs.h"

namespace th {

// Asks and tells the user through modal message boxes over the active window.
// The standard buttons read in Russian once the qtbase_ru translation is installed.
class MessageBoxDialogs : public UserDialogs
{
public:
    void error(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text, ConfirmButtons buttons, MessageIcon icon) override;
};

} // namespace th
