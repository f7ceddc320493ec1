/*
 * Shows each message of UserDialogs as a modal QMessageBox. lookOf() turns the message kind into a
 * standard icon and a title, show() builds and runs the box over the active window, and confirm()
 * turns the pressed button into true or false.
 */
#include "widgets/MessageBoxDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace th {

namespace {

struct IconLook
{
    QMessageBox::Icon icon;
    const char *title;
};

// A value that no case returns for falls through to the question look, as Question itself does.
IconLook lookOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return {QMessageBox::Critical, "Ошибка"};
    case MessageIcon::Warning:
        return {QMessageBox::Warning, "Предупреждение"};
    case MessageIcon::Information:
        return {QMessageBox::Information, "Информация"};
    case MessageIcon::Question:
        break;
    }
    return {QMessageBox::Question, "Подтверждение"};
}

QMessageBox::StandardButton show(MessageIcon icon, const QString &text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton)
{
    const IconLook look = lookOf(icon);
    // The box is parented on the active window so it sits over it; with no active window it has no
    // parent. The titles are UTF-8 literals, hence fromUtf8.
    QMessageBox box(look.icon, QString::fromUtf8(look.title), text, buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void MessageBoxDialogs::error(const QString &text)
{
    show(MessageIcon::Error, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxDialogs::warning(const QString &text)
{
    show(MessageIcon::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxDialogs::information(const QString &text)
{
    show(MessageIcon::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxDialogs::confirm(const QString &text, ConfirmButtons buttons, MessageIcon icon)
{
    // The affirmative button is the default, so Enter confirms. Only Yes or Ok gives true; any
    // other result gives false.
    if (buttons == ConfirmButtons::YesNo)
        return show(icon, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
    return show(icon, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

} // namespace th
