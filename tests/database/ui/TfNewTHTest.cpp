// The new-instrument dialog: shown modally by the transfer, it ends only with
// all fields filled ("Принять", Enter) or with "Отмена" (Esc).
#include "app/ui/MainWindowFixture.h"
#include "database/NewInstrumentEntry.h"
#include "database/ui/TfNewTH.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace th::test {
namespace {

const QString kNumber = QStringLiteral("TH-01_____001234");

class TfNewTHTest : public MainWindowFixture
{
public:
    void SetUp() override
    {
        startShown();
        // The test needs the TfNewTH type itself to call it through RegistrationAsker and to check
        // whether it is modal.
        dialog = dynamic_cast<TfNewTH *>(window("fNewTH"));
        ASSERT_NE(dialog, nullptr);
        // Messages raised while the windows start are dropped, so each test counts only its own.
        dialogs.messages.clear();
    }

    static QLineEdit *field(const char *name) { return control<QLineEdit>("fNewTH", name); }
    static QPushButton *dialogButton(const char *name) { return button("fNewTH", name); }

    static void fill(const QString &location, const QString &company, const QString &person)
    {
        hands::type(field("eTHLocationN"), location);
        hands::type(field("eCompanyN"), company);
        hands::type(field("eRespPersonN"), person);
    }

    // The transfer asks for the instrument while the steps act on the shown
    // dialog; a last step cancels, so that a failing test never leaves it waiting.
    std::optional<NewInstrumentEntry> ask(const std::function<void()> &steps)
    {
        // askNewInstrument blocks in a modal loop, so the steps are queued with the dialog as
        // context and run only once that loop turns, with the dialog already shown.
        QTimer::singleShot(0, dialog, [this, steps] {
            shownModal = dialog->isVisible() && dialog->isModal();
            label = control<QLabel>("fNewTH", "lTHNbr")->text();
            steps();
            // If the steps did not end the dialog, it is cancelled so that askNewInstrument
            // returns, and stayedOpen records that this happened.
            if (dialog->isVisible()) {
                stayedOpen = true;
                click(dialogButton("bCansel"));
            }
        });
        // The dialog is reached through its RegistrationAsker interface, the way the transfer
        // reaches it.
        RegistrationAsker &asker = *dialog;
        return asker.askNewInstrument(kNumber);
    }

    // Fills every field, then acts.
    std::optional<NewInstrumentEntry> askFilled(const std::function<void()> &steps)
    {
        return ask([steps] {
            fill(QStringLiteral("Склад №2"), QStringLiteral("ООО \"Ромашка\""), QStringLiteral("Иванов И.И."));
            steps();
        });
    }

    TfNewTH *dialog = nullptr;
    bool shownModal = false;
    bool stayedOpen = false;
    QString label;
};

TEST_F(TfNewTHTest, AcceptGivesTheEnteredTexts)
{
    const auto entry = askFilled([] { click(dialogButton("bOK")); });
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(stayedOpen);
    // The label shows the instrument number in double quotes.
    EXPECT_EQ(label, QStringLiteral("\"TH-01_____001234\""));
    EXPECT_EQ(entry->location, QStringLiteral("Склад №2"));
    EXPECT_EQ(entry->company, QStringLiteral("ООО \"Ромашка\""));
    EXPECT_EQ(entry->person, QStringLiteral("Иванов И.И."));
    EXPECT_FALSE(dialog->isVisible());
    // An accepted dialog raises no message.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(TfNewTHTest, AnEmptyFieldKeepsTheDialogOpenUntilItIsFilled)
{
    // Each field in turn is emptied once while the other two stay filled.
    for (const char *name : {"eTHLocationN", "eCompanyN", "eRespPersonN"}) {
        SCOPED_TRACE(name);
        dialogs.messages.clear();
        bool openAfterRefusal = false;
        const auto entry = askFilled([&] {
            hands::type(field(name), QString());
            click(dialogButton("bOK"));
            // Read right after the refused OK, before the dialog can end.
            openAfterRefusal = dialog->isVisible();
            hands::type(field(name), QStringLiteral("   ")); // blanks count as filled
            click(dialogButton("bOK"));
        });
        EXPECT_TRUE(openAfterRefusal);
        // Only the refusal gives a message; the accepted second try adds none.
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Error);
        EXPECT_EQ(dialogs.messages.first().text, QStringLiteral("Все поля должны быть заполнены"));
        ASSERT_TRUE(entry.has_value());
        // The entry carries the three blanks typed into the field as they are, which shows blanks
        // are not trimmed away.
        EXPECT_EQ(entry->location, field("eTHLocationN")->text());
        EXPECT_TRUE(entry->dataOK());
    }
}

TEST_F(TfNewTHTest, KeysAndButtonsEndTheDialog)
{
    struct Case
    {
        const char *name;
        std::function<void()> act;
        bool accepted;
    };
    // Enter in a line edit accepts, while Esc and the cancel button reject; each case must end the
    // dialog without the fallback cancel.
    const Case cases[] = {
        {"Enter", [] { hands::key(field("eCompanyN"), Qt::Key_Return); }, true},
        {"Esc", [] { hands::key(field("eCompanyN"), Qt::Key_Escape); }, false},
        {"Отмена", [] { click(dialogButton("bCansel")); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stayedOpen = false;
        const auto entry = askFilled(c.act);
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(entry.has_value(), c.accepted);
    }
}

TEST_F(TfNewTHTest, WindowFrameClosesItOnlyOnceItMayClose)
{
    bool openAfterClose = false;
    ask([&] {
        // A frame close while the dialog is still being asked is refused, so the dialog stays
        // visible; the fallback cancel in ask then ends it.
        dialog->close();
        openAfterClose = dialog->isVisible();
    });
    EXPECT_TRUE(openAfterClose);

    // The dialog may close once it has ended (the cancel above).
    openAfterClose = true;
    // The second ask shows the dialog again, and this time close() hides it, which also ends the
    // ask with no entry.
    const auto entry = ask([&] {
        dialog->close();
        openAfterClose = dialog->isVisible();
    });
    EXPECT_FALSE(openAfterClose);
    EXPECT_FALSE(entry.has_value());
}

} // namespace
} // namespace th::test
