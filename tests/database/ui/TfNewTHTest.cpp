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
        startRun();
        dialog = context->fNewTH;
        fill(QStringLiteral("Склад №2"), QStringLiteral("ООО \"Ромашка\""), QStringLiteral("Иванов И.И."));
        dialogs.messages.clear();
    }

    void fill(const QString &location, const QString &company, const QString &person)
    {
        dialog->eTHLocationN->setText(location);
        dialog->eCompanyN->setText(company);
        dialog->eRespPersonN->setText(person);
    }

    // Asks for the instrument while the steps act on the shown dialog; a
    // last step cancels, so that a failing test never leaves it waiting.
    std::optional<NewInstrumentEntry> ask(const std::function<void()> &steps)
    {
        QTimer::singleShot(0, dialog, [this, steps] {
            shownModal = dialog->isVisible() && dialog->isModal();
            label = dialog->lTHNbr->text();
            steps();
            if (dialog->isVisible()) {
                stayedOpen = true;
                dialog->bCansel->click();
            }
        });
        return dialog->askNewInstrument(kNumber);
    }

    void key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(dialog, &press);
    }

    TfNewTH *dialog = nullptr;
    bool shownModal = false;
    bool stayedOpen = false;
    QString label;
};

TEST_F(TfNewTHTest, AcceptGivesTheEnteredTexts)
{
    const auto entry = ask([this] { dialog->bOK->click(); });
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(label, QStringLiteral("\"TH-01_____001234\""));
    EXPECT_EQ(entry->location, QStringLiteral("Склад №2"));
    EXPECT_EQ(entry->company, QStringLiteral("ООО \"Ромашка\""));
    EXPECT_EQ(entry->person, QStringLiteral("Иванов И.И."));
    EXPECT_TRUE(dialog->allowToClose);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(TfNewTHTest, AnEmptyFieldKeepsTheDialogOpenUntilItIsFilled)
{
    struct Case
    {
        const char *name;
        QLineEdit *TfNewTH::*field;
    };
    for (const Case &c : {Case{"location", &TfNewTH::eTHLocationN}, Case{"company", &TfNewTH::eCompanyN},
                          Case{"person", &TfNewTH::eRespPersonN}}) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        QLineEdit *field = dialog->*c.field;
        field->clear();
        bool openAfterRefusal = false;
        bool allowedAfterRefusal = true;
        const auto entry = ask([&] {
            dialog->bOK->click();
            openAfterRefusal = dialog->isVisible();
            allowedAfterRefusal = dialog->allowToClose;
            field->setText(QStringLiteral("   ")); // blanks count as filled
            dialog->bOK->click();
        });
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_FALSE(allowedAfterRefusal);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages.first().icon, MessageIcon::Error);
        EXPECT_EQ(dialogs.messages.first().text, QStringLiteral("Все поля должны быть заполнены"));
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->location, dialog->eTHLocationN->text());
        EXPECT_TRUE(entry->dataOK());
    }
}

TEST_F(TfNewTHTest, KeysAndButtonsEndTheDialog)
{
    struct Case
    {
        const char *name;
        std::function<void(TfNewTHTest &)> act;
        bool accepted;
    };
    const Case cases[] = {
        {"Enter", [](TfNewTHTest &t) { t.key(Qt::Key_Return); }, true},
        {"Esc", [](TfNewTHTest &t) { t.key(Qt::Key_Escape); }, false},
        {"Отмена", [](TfNewTHTest &t) { t.dialog->bCansel->click(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stayedOpen = false;
        const auto entry = ask([&] { c.act(*this); });
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(entry.has_value(), c.accepted);
        EXPECT_TRUE(dialog->allowToClose);
    }
}

TEST_F(TfNewTHTest, WindowFrameClosesItOnlyOnceItMayClose)
{
    bool openAfterClose = false;
    ask([&] {
        dialog->close();
        openAfterClose = dialog->isVisible();
    });
    EXPECT_TRUE(openAfterClose);

    // allowToClose stays set from the cancel above.
    openAfterClose = true;
    const auto entry = ask([&] {
        dialog->close();
        openAfterClose = dialog->isVisible();
    });
    EXPECT_FALSE(openAfterClose);
    EXPECT_FALSE(entry.has_value());
}

} // namespace
} // namespace th::test
