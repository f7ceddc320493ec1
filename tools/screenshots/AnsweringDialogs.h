#pragma once

#include "common/UserDialogs.h"

namespace th::screenshots {

// Answers every question with OK or Yes and prints what the program said,
// so that no message box stops the tour of the windows.
class AnsweringDialogs : public UserDialogs
{
public:
    void error(const QString &text) override;
    void warning(const QString &text) override;
    void information(const QString &text) override;
    bool confirm(const QString &text, ConfirmButtons buttons, MessageIcon icon) override;
};

} // namespace th::screenshots
