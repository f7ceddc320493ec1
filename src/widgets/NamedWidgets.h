#pragma once

#include <QDateEdit>
#include <QLocale>
#include <QSpinBox>
#include <QString>

#include <utility>

namespace th {

// Creates a control with its component name, the key under which it is
// found and stored.
template <class Widget, class... Args>
Widget *named(const char *name, Args &&...args)
{
    auto *widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline QSpinBox *namedSpinEdit(const char *name, int minimum, int maximum, int value)
{
    auto *spin = named<QSpinBox>(name);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

// A date picker showing the user's short date, with a drop-down calendar.
inline QDateEdit *namedDatePicker(const char *name)
{
    auto *picker = named<QDateEdit>(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return picker;
}

} // namespace th
