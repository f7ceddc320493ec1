// The "Внешняя память" tab of the main window: drives, card log and card
// preparation; the drive list, the card selection and the card map's entry points.
#include "app/CardDrives.h"
#include "app/ui/NamedWidgets.h"
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "card/CardSelection.h"
#include "card/FileParams.h"
#include "card/ui/TfSDMap.h"
#include "database/DbFolder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace th {

namespace {

constexpr int kDriveListWidth = 260;
constexpr int kCardFileSizeDefault = 50;
constexpr int kCardFileSizeMax = 100;

} // namespace

QWidget *TfMain::buildCardTab()
{
    auto *page = named<QWidget>("tsCard");

    ListBox1 = named<QListWidget>("ListBox1");
    bRefreshDiskList = named<QPushButton>("bRefreshDiskList", QStringLiteral("Обновить"));
    auto *drives = new QVBoxLayout;
    drives->addWidget(new QLabel(QStringLiteral("Устройства")));
    drives->addWidget(ListBox1, 1);
    drives->addWidget(bRefreshDiskList);

    bBrowse = named<QPushButton>("bBrowse", QStringLiteral("Просмотр внешней памяти"));
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("Перенос данных"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    bClearFile = named<QPushButton>("bClearFile", QStringLiteral("Очистить данные памяти"));
    bClearFile->setEnabled(false);

    seSize = namedSpinEdit("seSize", 0, kCardFileSizeMax, kCardFileSizeDefault);
    bIniSD = named<QPushButton>("bIniSD", QStringLiteral("Начать"));
    bIniSD->setEnabled(false);
    bAbort = named<QPushButton>("bAbort", QStringLiteral("Остановить"));
    auto *preparation = new QGroupBox(QStringLiteral("Инициализация внешней памяти"));
    auto *preparationLayout = new QGridLayout(preparation);
    preparationLayout->addWidget(new QLabel(QStringLiteral("Объем буфера, %")), 0, 0);
    preparationLayout->addWidget(seSize, 0, 1);
    preparationLayout->addWidget(bIniSD, 1, 0);
    preparationLayout->addWidget(bAbort, 1, 1);

    auto *actions = new QVBoxLayout;
    actions->addWidget(bBrowse);
    actions->addWidget(BitBtn1);
    actions->addWidget(bClearFile);
    actions->addStretch(1);
    actions->addWidget(preparation);

    Memo2 = named<QPlainTextEdit>("Memo2");
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *top = new QHBoxLayout;
    auto *driveBox = new QWidget;
    driveBox->setLayout(drives);
    driveBox->setFixedWidth(kDriveListWidth);
    top->addWidget(driveBox);
    top->addLayout(actions, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addWidget(Memo2, 2);
    return page;
}

void TfMain::bRefreshDiskListClick()
{
    bIniSD->setEnabled(false);
    bAbort->setEnabled(false);
    ListBox1->clearSelection();
    cardVolume.setSelectedEntry(std::nullopt);
    driveEntries = cardDrives(context.options, context.clock);
    ListBox1->clear();
    for (const DriveEntry &entry : std::as_const(driveEntries))
        ListBox1->addItem(entry.text());
    ListBox1->clearSelection();
    ListBox1->setCurrentRow(-1);
}

void TfMain::ListBox1Click()
{
    for (QPushButton *button : {bIniSD, bAbort, bClearFile, bBrowse})
        button->setEnabled(false);
    const int row = ListBox1->currentRow();
    const bool selected = row >= 0 && row < driveEntries.size() && ListBox1->item(row)->isSelected();
    cardVolume.setSelectedEntry(selected ? std::optional(driveEntries.at(row)) : std::nullopt);
    if (!selected)
        return;

    const CardSelection selection = selectCard(cardVolume);
    if (const auto &opened = cardVolume.driveEntry())
        driveRoot = opened->root;
    if (selection.clearMemo)
        Memo2->clear();
    for (const QString &line : selection.memoLines)
        Memo2->appendPlainText(line);
    bIniSD->setEnabled(selection.buttons.iniSD);
    bAbort->setEnabled(selection.buttons.abort);
    bClearFile->setEnabled(selection.buttons.clearFile);
    bBrowse->setEnabled(selection.buttons.browse);
}

void TfMain::bBrowseClick()
{
    if (!cardVolume.selectedEntry() || !context.fSDMap)
        return;
    context.fSDMap->showMap(true);
    context.fSDMap->show();
    readFileParams(cardVolume);
}

void TfMain::bUnrecordedClick()
{
    if (context.fSDMap && context.fSDMap->bUnMarkRecorded->isEnabled())
        context.fSDMap->bUnMarkRecordedClick();
}

void TfMain::connectCardMap(TfSDMap &map)
{
    map.mainWindow.card = [this] {
        const DbFolder dataFolder(eDataDir->text());
        return TfSDMap::CardSource{
            SDFileName(),
            {cardVolume.fileFirstSector, cardVolume.fileLastSector, cardVolume.usedSectors},
            [dataFolder](const QString &number) { return dataFolder.hasFile(number); }};
    };
    map.mainWindow.blockClicked = [this](const CardMapClick &click) {
        bUnrecorded->setEnabled(click.blockButtons);
        if (!click.labels)
            return;
        lDataBlock->setText(click.labels->lDataBlock);
        lDataBlockBeg->setText(click.labels->lDataBlockBeg);
        lDataBlockEnd->setText(click.labels->lDataBlockEnd);
    };
}

} // namespace th
