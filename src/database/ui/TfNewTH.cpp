#include "database/ui/TfNewTH.h"

#include "app/ui/HandlerGuard.h"
#include "app/ui/NamedWidgets.h"
#include "app/ui/WindowSettings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace th {

TfNewTH::TfNewTH(TIniParameters &ini, UserDialogs &dialogs)
    : m_ini(ini)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("fNewTH"));
    setWindowTitle(QStringLiteral("Новая запись в базе данных"));
    setModal(true);
    resize(kDesignSize);
    buildControls();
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
    bOK->setDefault(true); // Enter accepts; Esc cancels as in every dialog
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
    fields->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bOK);
    buttons->addWidget(bCansel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

void TfNewTH::FormCreate()
{
    const QSize designSize = size();
    loadFormSettings(m_ini, this);
    // Only the position persists.
    resize(designSize);
}

void TfNewTH::FormDestroy()
{
    saveFormSettings(m_ini, this);
}

} // namespace th
