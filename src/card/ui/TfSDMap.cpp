/*
 * The card map window. buildCardMap reads the card's data file into a CardMap, CardMapModel shows
 * it in a tree, and the buttons act on the block under the tree's selection. showCard and
 * transferCard set m_card and rebuild the map; transferCard then starts the transfer of new
 * blocks. showMap also copies some of the map's values into fields of the window and raises the
 * window when the map says so. Every selection change goes through TreeView1Click, which enables
 * the block buttons from cardMapClick and emits blockClicked.
 */
#include "card/ui/TfSDMap.h"
#include "app/Settings.h"
#include "database/DbFolder.h"
#include "widgets/GuardedSlot.h"

#include "widgets/HandlerGuard.h"
#include "widgets/LineTableView.h"
#include "widgets/NamedWidgets.h"
#include "widgets/WindowGeometry.h"
#include "card/CardFileLayout.h"
#include "card/BlockRecordedFlag.h"
#include "card/ui/CardMapModel.h"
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
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <optional>

namespace th {

namespace {

constexpr int kListingFontPixels = 13;
constexpr int kTreeWidth = 320;
// At first the listing gets twice the tree's width.
constexpr int kListingWidth = kTreeWidth * 2;

// Headings over the listing columns, in column order.
const QStringList kColumnHeadings = {
    QStringLiteral("Дата/Время"), QStringLiteral("Rh внеш,%"),  QStringLiteral("T внеш, С"),
    QStringLiteral("Rh внутр,%"), QStringLiteral("T внутр, C"), QStringLiteral("Контроль"),
};

} // namespace

TfSDMap::TfSDMap(const WindowServices &services, RegistrationAsker &asker)
    : m_services(services)
    , m_dialogs(services.dialogs)
{
    setObjectName(QStringLiteral("fSDMap"));
    setWindowTitle(QStringLiteral("Карта SD"));
    resize(kDesignSize);
    buildControls();
    connectHandlers();
    // One transfer for the run, so that "Все блоки" carries over to "Выбранный блок".
    TransferProgress &progress = *this;
    m_transfer = std::make_unique<Transfer>(m_dialogs, asker, progress, services.clock);
    // Runs after the controls exist, because FormCreate hides a button and clears the listing.
    guarded(m_dialogs, [this] { FormCreate(); });
}

TfSDMap::~TfSDMap()
{
    guarded(m_dialogs, [this] { FormDestroy(); });
}

void TfSDMap::buildControls()
{
    bRefreshMap = named<QPushButton>("bRefreshMap", QStringLiteral("Обновить"));
    TreeView1 = named<QTreeView>("TreeView1");
    m_mapModel = new CardMapModel(this);
    TreeView1->setModel(m_mapModel);
    TreeView1->setHeaderHidden(true);
    // Uniform heights let the view lay out rows without asking for each one, which keeps lazily
    // made nodes unbuilt.
    TreeView1->setUniformRowHeights(true);
    // Long lines (UIDs, the recorded mark) scroll sideways instead of being cut.
    TreeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *treeBox = new QWidget;
    auto *treeLayout = new QVBoxLayout(treeBox);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(bRefreshMap, 0, Qt::AlignLeft);
    treeLayout->addWidget(TreeView1, 1);

    bShowData = named<QPushButton>("bShowData", QStringLiteral("Запустить"));
    bStopShowData = named<QPushButton>("bStopShowData", QStringLiteral("Остановить"));
    bStopShowData->setEnabled(false);
    bCopyToClipBoard = named<QPushButton>("bCopyToClipBoard", QStringLiteral("Копировать"));
    // The copy button is never shown.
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

    // Hidden by FormCreate; it is still reached through unmarkSelectedBlock while enabled.
    bUnMarkRecorded = named<QPushButton>("bUnMarkRecorded", QStringLiteral("UnReс"));

    // One column per heading; the headings move with their columns.
    memo1 = new LineTableView(kColumnHeadings);
    memo1->setObjectName(QStringLiteral("memo1"));
    QFont listingFont(QStringLiteral("Arial"));
    listingFont.setPixelSize(kListingFontPixels);
    memo1->setFont(listingFont);

    auto *groups = new QHBoxLayout;
    groups->addWidget(viewGroup);
    groups->addWidget(saveGroup);
    groups->addWidget(bUnMarkRecorded);
    groups->addStretch(1);

    auto *listingBox = new QWidget;
    auto *right = new QVBoxLayout(listingBox);
    right->setContentsMargins(0, 0, 0, 0);
    right->addLayout(groups);
    right->addWidget(memo1, 1);

    // The tree and the listing share the window; the user moves the border.
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("treeAndListing"));
    splitter->addWidget(treeBox);
    splitter->addWidget(listingBox);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kTreeWidth, kListingWidth});
    auto *layout = new QHBoxLayout(this);
    // The window may be made as small as the user likes; the stored size is taken as it is.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(splitter);
}

void TfSDMap::connectHandlers()
{
    connectGuarded(bShowData, &QPushButton::clicked, this, m_dialogs, &TfSDMap::bShowDataClick);
    connectGuarded(bStopShowData, &QPushButton::clicked, this, m_dialogs, &TfSDMap::bStopShowDataClick);
    connectGuarded(bCopyToClipBoard, &QPushButton::clicked, this, m_dialogs, &TfSDMap::bCopyToClipBoardClick);
    connectGuarded(bRefreshMap, &QPushButton::clicked, this, m_dialogs, &TfSDMap::bRefreshMapClick);
    connectGuarded(bUnMarkRecorded, &QPushButton::clicked, this, m_dialogs, &TfSDMap::bUnMarkRecordedClick);
    // The buttons follow the current node however it moves: mouse or keyboard.
    connectGuarded(TreeView1, &QTreeView::clicked, this, m_dialogs, &TfSDMap::TreeView1Click);
    // The selection model exists only because buildControls set the model first. Both this and
    // clicked call TreeView1Click, which only reads the selection, so running it twice is
    // harmless.
    connectGuarded(TreeView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, m_dialogs,
                   &TfSDMap::TreeView1Click);
    // Both buttons start the same transfer of new blocks.
    connectGuarded(BitBtn1, &QPushButton::clicked, this, m_dialogs, &TfSDMap::bSaveAllNewDataToHDClick);
    connectGuarded(bSaveAllNewDataToHD, &QPushButton::clicked, this, m_dialogs, &TfSDMap::bSaveAllNewDataToHDClick);
    connectGuarded(bReadForcedAll, &QPushButton::clicked, this, m_dialogs, &TfSDMap::bReadForcedAllClick);
    connectGuarded(bSaveDataToHD, &QPushButton::clicked, this, m_dialogs, &TfSDMap::bSaveDataToHDClick);
}

void TfSDMap::FormCreate()
{
    bUnMarkRecorded->hide();
    // Unlike the formatting window, the stored size is used here as well as the position.
    restoreStoredGeometry(*this, m_services.settings, StoredSize::Taken);
    memo1->clear();
}

void TfSDMap::FormDestroy()
{
    storeGeometry(*this, m_services.settings);
}

void TfSDMap::showCard(const CardSource &card)
{
    m_card = card;
    // true lets the map decide whether to raise the window; transferCard passes false.
    showMap(true);
}

void TfSDMap::transferCard(const CardSource &card)
{
    m_card = card;
    showMap(false);
    // The transfer starts only after the map is rebuilt, so it uses the fields showMap has just
    // updated.
    bSaveAllNewDataToHDClick();
}

void TfSDMap::clearListing()
{
    memo1->clear();
}

void TfSDMap::unmarkSelectedBlock()
{
    // The button is enabled only while a block is selected, as set by TreeView1Click.
    if (bUnMarkRecorded->isEnabled())
        bUnMarkRecordedClick();
}

void TfSDMap::showMap(bool show)
{
    // The block buttons go off first, and TreeView1Click below sets them again for the empty
    // selection.
    for (QPushButton *button : {bSaveDataToHD, bShowData, bUnMarkRecorded})
        button->setEnabled(false);
    const DbFolder dataFolder(m_services.settings.text(Setting::DataDir));
    // The lambda holds its own copy of the folder and answers, for each instrument number, whether
    // a file of that name exists there.
    const RegistrationCheck isRegistered = [dataFolder](const QString &number) { return dataFolder.hasFile(number); };
    // setMap resets the model, which drops the tree's selection and opened nodes.
    m_mapModel->setMap(buildCardMap(m_card.sdFileName, m_card.sectors, isRegistered));
    const CardMap &map = m_mapModel->map();
    // The new tree has nothing selected: what follows the selection is told so.
    TreeView1Click();

    lastUsedSector = map.lastUsedSector;
    // Empty values from the map leave the previous values in place.
    if (!map.blockHeaderBuffer.isEmpty())
        blockHeaderBuffer = map.blockHeaderBuffer;
    if (!map.thNumberString.isEmpty())
        thNumberString = map.thNumberString;

    if (map.mustShow(show)) {
        this->show();
        raise();
        activateWindow();
    }
    bSaveAllNewDataToHD->setEnabled(map.newBlocks);
    // Damage found while reading is reported only after the tree and buttons are set.
    if (!map.damage.isEmpty())
        m_dialogs.warning(map.damage);
}

QList<qsizetype> TfSDMap::selectionPath() const
{
    QList<qsizetype> path;
    const QModelIndexList selected = TreeView1->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return path;
    for (QModelIndex index = selected.first(); index.isValid(); index = index.parent())
        path.prepend(index.row());
    return path;
}

std::optional<int> TfSDMap::getDataBlockRootNode() const
{
    const auto index = dataBlockRootIndex(selectionPath());
    // 0 is the file node, and a row at or past rowCount has no node, so neither counts as a block.
    if (!index || *index <= 0 || *index >= m_mapModel->rowCount())
        return std::nullopt;
    return int(*index);
}

void TfSDMap::TreeView1Click()
{
    const auto index = dataBlockRootIndex(selectionPath());
    const CardMap &map = m_mapModel->map();
    // The index is checked against nodeCount before map.node is called. With no node, cardMapClick
    // gets null.
    const bool known = index && *index < map.nodeCount();
    const std::optional<CardMapNode> block = known ? std::optional(map.node(*index)) : std::nullopt;
    const CardMapClick click = cardMapClick(block ? &*block : nullptr);
    for (QPushButton *button : {bShowData, bSaveDataToHD, bUnMarkRecorded})
        button->setEnabled(click.blockButtons);
    emit blockClicked(click);
}

void TfSDMap::setDataBlockRecorded(bool set)
{
    // headerSector holds a byte offset, so dividing by kSectorSize turns it back into the sector
    // number that bUnMarkRecordedClick started from.
    th::setDataBlockRecorded(m_card.sdFileName, headerSector / cardfile::kSectorSize, set);
}

void TfSDMap::bUnMarkRecordedClick()
{
    const std::optional<int> block = getDataBlockRootNode();
    if (!block) {
        m_dialogs.error(QStringLiteral("Не выбран блок данных"));
        return;
    }
    // The sector number is stored as a byte offset, which setDataBlockRecorded divides back.
    headerSector = m_mapModel->headerSector(*block) * cardfile::kSectorSize;
    setDataBlockRecorded(false);
    // The map is read again so the tree shows the block's new state.
    showMap(true);
}

void TfSDMap::bRefreshMapClick()
{
    showMap(true);
}

} // namespace th
