/*
 * Drives the real message boxes with Qt's Russian translation installed. Before each dialog call a
 * zero-delay timer is queued. Once the modal box's event loop runs, the timer records the box's
 * icon, title, text and buttons and presses a button by its text. The tests check icon, title and
 * OK button for each message kind, and confirm's result for each button.
 */
#include "widgets/MessageBoxDialogs.h"
#include "app/ui/QtTranslation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SeenBox
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QStringList buttons;
};

// Answers the next message box by pressing the button with the given text,
// after noting what the box showed.
void answerNextBox(SeenBox &seen, const QString &press)
{
    // A zero-delay timer fires only once an event loop runs, here the modal box's own, so it must
    // be queued before the blocking call. seen is captured by reference and outlives the box
    // because the caller waits for it. A failed ASSERT only leaves the lambda.
    QTimer::singleShot(0, [&seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        QAbstractButton *toPress = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            // Removes the '&' mnemonic markers, so that "&Да" compares as "Да".
            const QString text = button->text().remove('&');
            seen.buttons << text;
            if (text == press)
                toPress = button;
        }
        // With no matching button the box is rejected so that the test does not hang. seen.buttons
        // still records what was offered.
        if (toPress)
            toPress->click();
        else
            box->reject();
    });
}

class MessageBoxDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Russian button texts ("Да", "Нет", "Отмена") exist only with the translation.
        // TearDown removes it so it does not carry into later tests.
        ASSERT_TRUE(th::installQtTranslation(translator)) << "qtbase_ru translation not installed";
    }
    void TearDown() override { QApplication::removeTranslator(&translator); }

    QTranslator translator;
    th::MessageBoxDialogs dialogs;
};

TEST_F(MessageBoxDialogsTest, MessagesShowTheirIconAndAnOkButton)
{
    const struct
    {
        std::function<void(th::UserDialogs &)> show;
        QMessageBox::Icon icon;
        const char *title;
    } cases[] = {
        {[](th::UserDialogs &d) { d.error("Не найдена программа просмотра pdf-файлов"); }, QMessageBox::Critical,
         "Ошибка"},
        {[](th::UserDialogs &d) { d.warning("Не найдена программа просмотра pdf-файлов"); }, QMessageBox::Warning,
         "Предупреждение"},
        {[](th::UserDialogs &d) { d.information("Не найдена программа просмотра pdf-файлов"); },
         QMessageBox::Information, "Информация"},
    };
    for (const auto &c : cases) {
        SeenBox seen;
        answerNextBox(seen, "OK");
        c.show(dialogs);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.title, QString::fromUtf8(c.title));
        EXPECT_EQ(seen.text, "Не найдена программа просмотра pdf-файлов");
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
    }
}

TEST_F(MessageBoxDialogsTest, ConfirmationsAnswerWithTheRussianButtons)
{
    const struct
    {
        th::ConfirmButtons buttons;
        const char *press;
        bool expected;
        QStringList shown;
    } cases[] = {
        {th::ConfirmButtons::YesNo, "Да", true, {"Да", "Нет"}},
        {th::ConfirmButtons::YesNo, "Нет", false, {"Да", "Нет"}},
        {th::ConfirmButtons::OkCancel, "OK", true, {"OK", "Отмена"}},
        {th::ConfirmButtons::OkCancel, "Отмена", false, {"OK", "Отмена"}},
    };
    for (const auto &c : cases) {
        SeenBox seen;
        answerNextBox(seen, QString::fromUtf8(c.press));
        EXPECT_EQ(dialogs.confirm("Продолжить?", c.buttons, th::MessageIcon::Warning), c.expected) << c.press;
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        // Both lists are sorted, so only the set of buttons is compared, not their order.
        QStringList shown = seen.buttons;
        shown.sort();
        QStringList expectedShown = c.shown;
        expectedShown.sort();
        EXPECT_EQ(shown, expectedShown) << c.press;
    }
}

} // namespace
