/*
 * Builds the modal dialog that asks where a newly met instrument stands, its organisation and its
 * responsible person, and hands the answer back through askNewInstrument. The constructor lays out
 * the controls and connects both buttons through guarded slots. It then binds the three edits to
 * stored settings and restores the window position; the destructor stores the position back.
 * askNewInstrument fills the number label, runs the dialog with exec and returns the entry only
 * when the dialog was accepted. The allowToClose flag links the buttons to closeEvent: a close
 * from the window frame is refused while the flag is false.
 */
#include "database/ui/TfNewTH.h"
#include "app/Settings.h"
#include "widgets/GuardedSlot.h"
#include "widgets/SettingsBinding.h"

#include "widgets/HandlerGuard.h"
#include "widgets/NamedWidgets.h"
#include "widgets/WindowGeometry.h"
#include "common/UserDialogs.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace th {

TfNewTH::TfNewTH(const WindowServices &services)
    : m_services(services)
    , m_dialogs(services.dialogs)
{
    setObjectName(QStringLiteral("fNewTH"));
    setWindowTitle(QStringLiteral("Новая запись в базе данных"));
    setModal(true);
    resize(kDesignSize);
    buildControls();
    connectGuarded(bOK, &QPushButton::clicked, this, m_dialogs, &TfNewTH::bOKClick);
    connectGuarded(bCansel, &QPushButton::clicked, this, m_dialogs, &TfNewTH::bCanselClick);
    // FormCreate binds the edits that buildControls has just created, so it must run after it.
    guarded(m_dialogs, [this] { FormCreate(); });
}

TfNewTH::~TfNewTH()
{
    guarded(m_dialogs, [this] { FormDestroy(); });
}

void TfNewTH::buildControls()
{
    lTHNbr = named<QLabel>("lTHNbr");
    eTHLocationN = named<QLineEdit>("eTHLocationN");
    eCompanyN = named<QLineEdit>("eCompanyN");
    eRespPersonN = named<QLineEdit>("eRespPersonN");
    bOK = named<QPushButton>("bOK", QStringLiteral("Принять"));
    bOK->setDefault(true); // Enter presses "Принять"
    bCansel = named<QPushButton>("bCansel", QStringLiteral("Отмена"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Номер Термогигрометра")), 0, 0);
    fields->addWidget(lTHNbr, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Месторасположение ТермоГигрометра")), 1, 0, 1, 2);
    fields->addWidget(eTHLocationN, 2, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Название организации")), 3, 0, 1, 2);
    fields->addWidget(eCompanyN, 4, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Ответственное лицо")), 5, 0, 1, 2);
    fields->addWidget(eRespPersonN, 6, 0, 1, 2);
    // Column 1 takes all extra width, so the number label grows while the captions keep their
    // size; rows 1 to 6 span both columns.
    fields->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bOK);
    buttons->addWidget(bCansel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    // The stretch between the fields and the buttons keeps the buttons at the bottom edge when the
    // window is taller than its contents.
    layout->addStretch(1);
    layout->addLayout(buttons);
}

void TfNewTH::FormCreate()
{
    // The texts entered last are offered again; only the position persists.
    Settings &settings = m_services.settings;
    bindText(eTHLocationN, settings, Setting::NewTHLocation);
    bindText(eCompanyN, settings, Setting::NewTHCompany);
    bindText(eRespPersonN, settings, Setting::NewTHPerson);
    restoreStoredGeometry(*this, settings, StoredSize::Ignored);
}

void TfNewTH::FormDestroy()
{
    storeGeometry(*this, m_services.settings);
}

NewInstrumentEntry TfNewTH::entry() const
{
    // Only the three edited texts make up the entry; the number shown in lTHNbr is not part of it.
    return {eTHLocationN->text(), eCompanyN->text(), eRespPersonN->text()};
}

bool TfNewTH::dataOK() const
{
    return entry().dataOK();
}

void TfNewTH::bOKClick()
{
    // With a field left empty the error is shown and the dialog stays open; allowToClose stays
    // false, so the frame's close button is still refused.
    if (!dataOK()) {
        m_dialogs.error(NewInstrumentEntry::fieldsMissingText());
        allowToClose = false;
        return;
    }
    // The flag is set before accept, so any close request that follows is answered yes.
    allowToClose = true;
    accept();
}

void TfNewTH::bCanselClick()
{
    allowToClose = true;
    reject();
}

std::optional<NewInstrumentEntry> TfNewTH::askNewInstrument(const QString &numberString)
{
    lTHNbr->setText(NewInstrumentEntry::numberLabel(numberString));
    // exec blocks until accept or reject; any result other than Accepted, such as "Отмена" or Esc,
    // gives no entry.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return entry();
}

void TfNewTH::closeEvent(QCloseEvent *event)
{
    // FormCloseQuery returns allowToClose; ignoring the event keeps the dialog on screen, for
    // example when the frame's close button is pressed before either button.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfNewTH::keyPressEvent(QKeyEvent *event)
{
    // Esc is "Отмена", which lets the dialog close.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        bCanselClick();
        return;
    }
    // Other keys go to QDialog, which turns Enter into a press of the default button bOK.
    QDialog::keyPressEvent(event);
}

} // namespace th
