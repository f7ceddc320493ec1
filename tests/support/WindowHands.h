#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QApplication>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

// What a person does with the program's windows: find a window by its name,
// click its controls, type into them, press keys. Everything goes through
// the events that a mouse and a keyboard send; nothing calls a handler.
namespace th::test::hands {

// The shown or hidden top-level window of that name; none when it was not made.
inline QWidget *window(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name)
            return w;
    }
    return nullptr;
}

// A control of a window, by its name; none when the window or the control is not there.
template <typename Control>
Control *control(const QString &windowName, const QString &name)
{
    QWidget *w = window(windowName);
    return w ? w->findChild<Control *>(name) : nullptr;
}

// Clicks a button in its middle; a check box or radio button on its box,
// which a click beside a short caption would miss.
inline void click(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    QPoint point = button->rect().center();
    if (qobject_cast<QCheckBox *>(button))
        point = button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button).center();
    else if (qobject_cast<QRadioButton *>(button))
        point = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center();
    QTest::mouseClick(button, Qt::LeftButton, {}, point);
}

// Clicks the middle of an item of a list, table or tree, scrolled into view first
// (a tree opens the item's parents for it, as a person opens them to reach it).
inline void clickIndex(QAbstractItemView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

inline void clickRow(QListWidget *list, int row)
{
    clickIndex(list, list->model()->index(row, 0));
}

inline void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

inline void clickTab(QTabWidget *tabs, int index)
{
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
}

inline void key(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, key, modifiers);
}

// Types text key by key. QTest knows keys of ASCII characters only; any other
// character goes as the key event a keyboard layout sends for it: its key code
// (the upper-case letter's code) with the character as the event's text.
inline void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, char(c.unicode()));
            continue;
        }
        const int code = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// Replaces the text of an edit as a person does: select all, type.
inline void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        typeText(edit, text);
}

// Types a number into a spin box and confirms it with Enter.
inline void type(QSpinBox *spin, int value)
{
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
}

// Types a date into a date picker as a person does: Tab into it (its first
// section is selected), type the digits of each section (a full section moves
// on to the next), confirm with Enter.
inline void type(QDateEdit *picker, const QDate &date)
{
    picker->clearFocus();
    picker->setFocus(Qt::TabFocusReason);
    QString digits = date.toString(picker->displayFormat());
    digits.removeIf([](QChar c) { return !c.isDigit(); });
    QTest::keyClicks(picker, digits);
    QTest::keyClick(picker, Qt::Key_Return);
}

// Acts on the window of that name as soon as it is shown (a modal dialog
// included, whose own event loop runs the check). Gives up after the time.
class WhenShown
{
public:
    WhenShown(const QString &windowName, std::function<void(QWidget &)> act, int timeoutMs = 10'000)
        : m_deadline(timeoutMs)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, windowName, act = std::move(act)] {
            QWidget *w = window(windowName);
            if (w && w->isVisible()) {
                m_poll.stop();
                ++m_times;
                act(*w);
            } else if (m_deadline.hasExpired()) {
                m_poll.stop();
            }
        });
        m_poll.start(10);
    }

    // How often the window was acted on (once at most).
    int times() const { return m_times; }

private:
    QTimer m_poll;
    QDeadlineTimer m_deadline;
    int m_times = 0;
};

} // namespace th::test::hands
