// The "Служебное" tab of the main window: service tools kept out of the user's reach.
#include "widgets/NamedWidgets.h"
#include "app/ui/TfMain.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace th {

// Builds the service tab. The whole panel is created disabled, so its two buttons cannot be
// clicked while servicePanel stays disabled.
QWidget *TfMain::buildServiceTab()
{
    auto *page = named<QWidget>("tsService");

    // The member is servicePanel, while its object name is "Panel1".
    servicePanel = named<QWidget>("Panel1");
    servicePanel->setEnabled(false);
    bBrowseFileStructure =
        named<QPushButton>("bBrowseFileStructure", QStringLiteral("Просмотреть структуру файла .THD"));
    bUnrecorded = named<QPushButton>("bUnrecorded", QStringLiteral("Сбросить флаг считанных данных"));
    lDataBlock = named<QLabel>("lDataBlock");
    lDataBlockBeg = named<QLabel>("lDataBlockBeg");
    lDataBlockEnd = named<QLabel>("lDataBlockEnd");

    auto *grid = new QGridLayout(servicePanel);
    // The buttons span both columns; below them, captions are in column 0 and the value labels in
    // the stretching column 1.
    grid->addWidget(bBrowseFileStructure, 0, 0, 1, 2);
    grid->addWidget(bUnrecorded, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Блок данных")), 2, 0);
    grid->addWidget(lDataBlock, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Начало")), 3, 0);
    grid->addWidget(lDataBlockBeg, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Конец")), 4, 0);
    grid->addWidget(lDataBlockEnd, 4, 1);
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(servicePanel);
    layout->addStretch(1);
    return page;
}

} // namespace th
