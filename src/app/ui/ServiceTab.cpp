/*
 * Builds the service tab as one panel: two buttons whose clicks are passed on unchanged as the
 * tab's own signals, and three labels describing the card map's selected block. showBlock is the
 * only way the labels and the unmark button change after construction.
 */
#include "app/ui/ServiceTab.h"

#include "card/CardMapClick.h"
#include "widgets/NamedWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace th {

ServiceTab::ServiceTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tsService"));
    Panel1 = named<QWidget>("Panel1");
    // Disabling the panel disables every control laid out inside it as well.
    Panel1->setEnabled(false);
    bBrowseFileStructure =
        named<QPushButton>("bBrowseFileStructure", QStringLiteral("Просмотреть структуру файла .THD"));
    bUnrecorded = named<QPushButton>("bUnrecorded", QStringLiteral("Сбросить флаг считанных данных"));
    // Off until a block of the card map is selected: it acts on that block.
    bUnrecorded->setEnabled(false);
    lDataBlock = named<QLabel>("lDataBlock");
    lDataBlockBeg = named<QLabel>("lDataBlockBeg");
    lDataBlockEnd = named<QLabel>("lDataBlockEnd");

    auto *grid = new QGridLayout(Panel1);
    grid->addWidget(bBrowseFileStructure, 0, 0, 1, 2);
    grid->addWidget(bUnrecorded, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Блок данных")), 2, 0);
    grid->addWidget(lDataBlock, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Начало")), 3, 0);
    grid->addWidget(lDataBlockBeg, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Конец")), 4, 0);
    grid->addWidget(lDataBlockEnd, 4, 1);
    // Only the value column stretches, so the captions keep their natural width.
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addStretch(1);

    connect(bBrowseFileStructure, &QPushButton::clicked, this, &ServiceTab::structureRequested);
    connect(bUnrecorded, &QPushButton::clicked, this, &ServiceTab::unmarkRequested);
}

// The button follows every click, but the labels change only when the click carries labels; a
// click without them leaves the previous block's text in place.
void ServiceTab::showBlock(const CardMapClick &click)
{
    bUnrecorded->setEnabled(click.blockButtons);
    if (!click.labels)
        return;
    lDataBlock->setText(click.labels->lDataBlock);
    lDataBlockBeg->setText(click.labels->lDataBlockBeg);
    lDataBlockEnd->setText(click.labels->lDataBlockEnd);
}

} // namespace th
