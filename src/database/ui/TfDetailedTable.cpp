#include "database/ui/TfDetailedTable.h"

#include "app/ui/HandlerGuard.h"
#include "app/ui/NamedWidgets.h"
#include "app/ui/WindowSettings.h"

#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace th {

namespace {

constexpr int kTableFontPoints = 10;

// Headings over the table columns, in column order.
const QStringList kColumnHeadings = {
    QStringLiteral("Дата/Время"), QStringLiteral("Rh внеш,%"),  QStringLiteral("T внеш, С"),
    QStringLiteral("Rh внутр,%"), QStringLiteral("T внутр, C"), QStringLiteral("Контроль"),
};

} // namespace

TfDetailedTable::TfDetailedTable(TIniParameters &ini, UserDialogs &dialogs)
    : m_ini(ini)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("fDetailedTable"));
    setWindowTitle(QStringLiteral("Детальная таблица"));
    resize(kDesignSize);
    buildControls();
    guarded(m_dialogs, [this] { FormCreate(); });
}

TfDetailedTable::~TfDetailedTable()
{
    guarded(m_dialogs, [this] { FormDestroy(); });
}

void TfDetailedTable::buildControls()
{
    prevDay = named<QPushButton>("prevDay");
    prevDay->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    showDateDT = namedDatePicker("showDateDT");
    nextDay = named<QPushButton>("nextDay");
    nextDay->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    bClose = named<QPushButton>("bClose", QStringLiteral("Закрыть"));
    connect(bClose, &QPushButton::clicked, this, [this] { guarded(m_dialogs, [this] { bCloseClick(); }); });

    auto *topPanel = new QHBoxLayout;
    topPanel->addWidget(prevDay);
    topPanel->addWidget(showDateDT);
    topPanel->addWidget(nextDay);
    topPanel->addStretch(1);
    topPanel->addWidget(bClose);

    auto *headings = new QHBoxLayout;
    for (const QString &heading : kColumnHeadings)
        headings->addWidget(new QLabel(heading), 1);

    re = named<QTextEdit>("re");
    re->setFont(QFont(QStringLiteral("Arial"), kTableFontPoints));
    re->setLineWrapMode(QTextEdit::NoWrap);
    re->setReadOnly(true);
    re->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    re->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(topPanel);
    layout->addLayout(headings);
    layout->addWidget(re, 1);
}

void TfDetailedTable::bCloseClick()
{
    abortNow = true;
    close();
}

void TfDetailedTable::FormCreate()
{
    loadFormSettings(m_ini, this);
}

void TfDetailedTable::FormDestroy()
{
    saveFormSettings(m_ini, this);
}

} // namespace th
