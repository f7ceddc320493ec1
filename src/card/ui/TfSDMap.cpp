#include "card/ui/TfSDMap.h"

#include "widgets/HandlerGuard.h"
#include "widgets/NamedWidgets.h"
#include "widgets/WindowSettings.h"
#include "card/CardFileLayout.h"
#include "card/BlockRecordedFlag.h"
#include "card/ui/CardMapTree.h"
#include "common/UserDialogs.h"
#include "database/Transfer.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace th {

namespace {

constexpr int kListingFontPixels = 13;
constexpr int kTreeWidth = 320;

// Headings over the listing columns, in column order.
const QStringList kColumnHeadings = {
    QStringLiteral("Дата/Время"), QStringLiteral("Rh внеш,%"),  QStringLiteral("T внеш, С"),
    QStringLiteral("Rh внутр,%"), QStringLiteral("T внутр, C"), QStringLiteral("Контроль"),
};

} // namespace

TfSDMap::TfSDMap(TIniParameters &ini, UserDialogs &dialogs)
    : m_ini(ini)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("fSDMap"));
    setWindowTitle(QStringLiteral("Карта SD"));
    resize(kDesignSize);
    buildControls();
    connectHandlers();
    guarded(m_dialogs, [this] { FormCreate(); });
}

TfSDMap::~TfSDMap()
{
    guarded(m_dialogs, [this] { FormDestroy(); });
}

void TfSDMap::buildControls()
{
    bRefreshMap = named<QPushButton>("bRefreshMap", QStringLiteral("Обновить"));
    TreeView1 = named<QTreeWidget>("TreeView1");
    TreeView1->setHeaderHidden(true);
    auto *treeBox = new QWidget;
    auto *treeLayout = new QVBoxLayout(treeBox);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(bRefreshMap, 0, Qt::AlignLeft);
    treeLayout->addWidget(TreeView1, 1);
    treeBox->setFixedWidth(kTreeWidth);

    bShowData = named<QPushButton>("bShowData", QStringLiteral("Запустить"));
    bStopShowData = named<QPushButton>("bStopShowData", QStringLiteral("Остановить"));
    bStopShowData->setEnabled(false);
    bCopyToClipBoard = named<QPushButton>("bCopyToClipBoard", QStringLiteral("Копировать"));
    bCopyToClipBoard->setVisible(false);
    auto *viewGroup = new QGroupBox(QStringLiteral("Просмотр"));
    auto *viewLayout = new QVBoxLayout(viewGroup);
    viewLayout->addWidget(bShowData);
    viewLayout->addWidget(bStopShowData);
    viewLayout->addWidget(bCopyToClipBoard);

    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("Перенос данных"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    bSaveAllNewDataToHD = named<QPushButton>("bSaveAllNewDataToHD", QStringLiteral("Все новые блоки"));
    bReadForcedAll = named<QPushButton>("bReadForcedAll", QStringLiteral("Все блоки"));
    bSaveDataToHD = named<QPushButton>("bSaveDataToHD", QStringLiteral("Выбранный блок"));
    auto *saveGroup = new QGroupBox(QStringLiteral("Записать на ПК"));
    auto *saveLayout = new QGridLayout(saveGroup);
    saveLayout->addWidget(BitBtn1, 0, 0);
    saveLayout->addWidget(bSaveAllNewDataToHD, 0, 1);
    saveLayout->addWidget(bReadForcedAll, 1, 0);
    saveLayout->addWidget(bSaveDataToHD, 1, 1);

    bUnMarkRecorded = named<QPushButton>("bUnMarkRecorded", QStringLiteral("UnReс"));

    auto *headings = new QHBoxLayout;
    for (const QString &heading : kColumnHeadings)
        headings->addWidget(new QLabel(heading), 1);

    memo1 = named<QPlainTextEdit>("memo1");
    QFont listingFont(QStringLiteral("Arial"));
    listingFont.setPixelSize(kListingFontPixels);
    memo1->setFont(listingFont);
    memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo1->setReadOnly(true);
    memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *groups = new QHBoxLayout;
    groups->addWidget(viewGroup);
    groups->addWidget(saveGroup);
    groups->addWidget(bUnMarkRecorded);
    groups->addStretch(1);

    auto *right = new QVBoxLayout;
    right->addLayout(groups);
    right->addLayout(headings);
    right->addWidget(memo1, 1);

    auto *layout = new QHBoxLayout(this);
    // The window may be made as small as the user likes; the stored size is taken as it is.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(treeBox);
    layout->addLayout(right, 1);
}

void TfSDMap::connectHandlers()
{
    const auto onClick = [this](QPushButton *button, void (TfSDMap::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { guarded(m_dialogs, [this, handler] { (this->*handler)(); }); });
    };
    onClick(bShowData, &TfSDMap::bShowDataClick);
    onClick(bStopShowData, &TfSDMap::bStopShowDataClick);
    onClick(bCopyToClipBoard, &TfSDMap::bCopyToClipBoardClick);
    onClick(bRefreshMap, &TfSDMap::bRefreshMapClick);
    onClick(bUnMarkRecorded, &TfSDMap::bUnMarkRecordedClick);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { guarded(m_dialogs, [this] { TreeView1Click(); }); });
    onClick(BitBtn1, &TfSDMap::bSaveAllNewDataToHDClick);
    onClick(bSaveAllNewDataToHD, &TfSDMap::bSaveAllNewDataToHDClick);
    onClick(bReadForcedAll, &TfSDMap::bReadForcedAllClick);
    onClick(bSaveDataToHD, &TfSDMap::bSaveDataToHDClick);
}

void TfSDMap::FormCreate()
{
    bUnMarkRecorded->hide();
    loadFormSettings(m_ini, this);
    memo1->clear();
}

void TfSDMap::FormDestroy()
{
    saveFormSettings(m_ini, this);
}

void TfSDMap::showMap(bool show)
{
    for (QPushButton *button : {bSaveDataToHD, bShowData, bUnMarkRecorded})
        button->setEnabled(false);
    const CardSource source = mainWindow.card ? mainWindow.card() : CardSource{};
    const RegistrationCheck isRegistered =
        source.isRegistered ? source.isRegistered : RegistrationCheck([](const QString &) { return false; });
    m_map = buildCardMap(source.sdFileName, source.sectors, isRegistered);
    const CardMap &map = m_map;

    lastUsedSector = map.lastUsedSector;
    if (!map.blockHeaderBuffer.isEmpty())
        blockHeaderBuffer = map.blockHeaderBuffer;
    if (!map.thNumberString.isEmpty())
        thNumberString = map.thNumberString;
    fillCardMapTree(*TreeView1, map);

    if (map.mustShow(show)) {
        this->show();
        raise();
        activateWindow();
    }
    bSaveAllNewDataToHD->setEnabled(map.newBlocks);
    if (!map.damage.isEmpty())
        m_dialogs.warning(map.damage);
}

QList<qsizetype> TfSDMap::selectionPath() const
{
    QList<qsizetype> path;
    const QList<QTreeWidgetItem *> selected = TreeView1->selectedItems();
    if (selected.isEmpty())
        return path;
    for (QTreeWidgetItem *item = selected.first(); item; item = item->parent()) {
        path.prepend(item->parent() ? item->parent()->indexOfChild(item) : TreeView1->indexOfTopLevelItem(item));
    }
    return path;
}

QTreeWidgetItem *TfSDMap::getDataBlockRootNode() const
{
    const auto index = dataBlockRootIndex(selectionPath());
    return index ? TreeView1->topLevelItem(int(*index)) : nullptr;
}

void TfSDMap::TreeView1Click()
{
    const auto index = dataBlockRootIndex(selectionPath());
    const bool known = index && *index < m_map.nodeCount();
    const std::optional<CardMapNode> block = known ? std::optional(m_map.node(*index)) : std::nullopt;
    const CardMapClick click = cardMapClick(block ? &*block : nullptr);
    for (QPushButton *button : {bShowData, bSaveDataToHD, bUnMarkRecorded})
        button->setEnabled(click.blockButtons);
    if (mainWindow.blockClicked)
        mainWindow.blockClicked(click);
}

void TfSDMap::setDataBlockRecorded(QTreeWidgetItem *, bool set)
{
    const QString sdFileName = mainWindow.card ? mainWindow.card().sdFileName : QString();
    th::setDataBlockRecorded(sdFileName, headerSector / cardfile::kSectorSize, set);
}

void TfSDMap::bUnMarkRecordedClick()
{
    QTreeWidgetItem *block = getDataBlockRootNode();
    if (!block) {
        m_dialogs.error(QStringLiteral("Не выбран блок данных"));
        return;
    }
    headerSector = itemHeaderSector(*block) * cardfile::kSectorSize;
    setDataBlockRecorded(block, false);
    showMap(true);
}

void TfSDMap::bRefreshMapClick()
{
    showMap(true);
}

} // namespace th
