/*
 * Builds the card tab and handles its actions. Selecting in the drive list puts a card into
 * m_cardVolume; selectCard() then decides which buttons open and what goes into the log. Browsing,
 * transfer and clearing go out as signals carrying card(). Drive lists come in through showDrives
 * (the selection is dropped) or followDrives (the selection is kept while the card is there). A
 * preparation runs inside bIniSDClick with the other controls locked, and m_runningPreparation
 * lets bAbort stop it. explainPreparation refreshes the tooltip of "Начать" after each change of
 * state.
 */
#include "card/ui/CardTab.h"

#include "app/Settings.h"
#include "card/CardClearing.h"
#include "card/CardPreparation.h"
#include "card/CardSelection.h"
#include "card/FileParams.h"
#include "card/SelectionAfterRefresh.h"
#include "card/PreparationView.h"
#include "card/ui/FormatLog.h"
#include "platform/CardAccess.h"
#include "widgets/GuardedSlot.h"
#include "widgets/NamedWidgets.h"
#include "widgets/SettingsBinding.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace th {

namespace {

// Room for a mount point, the card's size and its number; longer entries are
// elided in the middle and shown whole in their tooltip.
constexpr int kDriveListWidth = 380;
// Upper bound of the buffer spin box, in percent as its label says.
constexpr int kCardFileSizeMax = 100;
const QString kCardDataFileName = QStringLiteral("TH_Data.bin");

// Disables the controls for a preparation and puts their states back after it.
class ControlsLock
{
public:
    // Records each control's enabled state before turning it off, so the destructor can restore it
    // index by index.
    explicit ControlsLock(QList<QWidget *> controls)
        : m_controls(std::move(controls))
    {
        for (QWidget *c : m_controls) {
            m_enabled << c->isEnabled();
            c->setEnabled(false);
        }
    }
    // Restores in the same order as recorded. Running from the destructor means the restore
    // happens however the locked scope is left, including by an exception.
    ~ControlsLock()
    {
        for (qsizetype i = 0; i < m_controls.size(); ++i)
            m_controls[i]->setEnabled(m_enabled[i]);
    }
    // Copying would restore the states twice.
    ControlsLock(const ControlsLock &) = delete;
    ControlsLock &operator=(const ControlsLock &) = delete;

private:
    QList<QWidget *> m_controls;
    QList<bool> m_enabled;
};

// The preparation shown in the formatting window and on this tab.
class TabPreparationView : public PreparationView
{
public:
    TabPreparationView(FormatLog &log, QPlainTextEdit &memo, QPushButton &abort)
        : m_log(log)
        , m_memo(memo)
        , m_abort(abort)
    {
    }

    void showFormatWindow() override { m_log.showLog(); }
    void closeFormatWindow() override { m_log.closeLog(); }
    void setFormatText(const QString &text) override { m_log.setLogText(text); }
    void clearFormatMemo() override { m_log.clearLog(); }
    int appendFormatLine(const QString &line) override { return m_log.appendLogLine(line); }
    void replaceFormatLine(int index, const QString &line) override { m_log.replaceLogLine(index, line); }
    void appendInfoLine(const QString &line) override { m_memo.appendPlainText(line); }
    void setAbortEnabled(bool enabled) override { m_abort.setEnabled(enabled); }
    // Processes events between written pieces so the windows repaint and a click on bAbort reaches
    // bAbortClick while prepare() is still running.
    void pieceWritten() override { QCoreApplication::processEvents(); }
    // Read by bIniSDClick after prepare() returns.
    void preparationEnded() override { ended = true; }

    bool ended = false;

private:
    FormatLog &m_log;
    QPlainTextEdit &m_memo;
    QPushButton &m_abort;
};

} // namespace

// The controls must exist before handlers connect to them and before the spin box is bound to its
// setting.
CardTab::CardTab(const WindowServices &services, FormatLog &formatLog, std::shared_ptr<VolumeFormatter> formatter,
                 QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_formatLog(formatLog)
    , m_formatter(std::move(formatter))
    , m_cardVolume(services.dialogs)
{
    setObjectName(QStringLiteral("tsCard"));
    buildControls();
    connectHandlers();
    bindInteger(seSize, services.settings, Setting::CardFileSize);
    // Browsing stays off until a card is selected.
    bBrowse->setEnabled(false);
    Memo2->clear();
    explainPreparation();
}

CardTab::~CardTab() = default;

void CardTab::buildControls()
{
    ListBox1 = named<QListWidget>("ListBox1");
    ListBox1->setTextElideMode(Qt::ElideMiddle);
    // Lets eventFilter note the current row at the press, before the press moves it.
    ListBox1->viewport()->installEventFilter(this);
    bRefreshDiskList = named<QPushButton>("bRefreshDiskList", QStringLiteral("Обновить"));
    auto *driveBox = new QWidget;
    auto *drives = new QVBoxLayout(driveBox);
    drives->setContentsMargins(0, 0, 0, 0);
    drives->addWidget(new QLabel(QStringLiteral("Устройства")));
    drives->addWidget(ListBox1, 1);
    drives->addWidget(bRefreshDiskList);
    driveBox->setFixedWidth(kDriveListWidth);

    bBrowse = named<QPushButton>("bBrowse", QStringLiteral("Просмотр внешней памяти"));
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("Перенос данных"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    bClearFile = named<QPushButton>("bClearFile", QStringLiteral("Очистить данные памяти"));
    bClearFile->setEnabled(false);

    seSize = namedSpinEdit("seSize", 0, kCardFileSizeMax, 50);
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
    top->addWidget(driveBox);
    top->addLayout(actions, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(Memo2, 2);
}

void CardTab::connectHandlers()
{
    UserDialogs &dialogs = m_services.dialogs;
    // The selection follows the entry however it moves: mouse, arrows, Home/End, a typed letter
    // (the selection, not the current entry: a mouse press moves the current entry first).
    connectGuarded(ListBox1, &QListWidget::itemSelectionChanged, this, dialogs, &CardTab::ListBox1Click);
    // A click on the entry that is already current reads the card again.
    connect(ListBox1, &QListWidget::itemClicked, this, [this, &dialogs](QListWidgetItem *item) {
        // itemClicked comes on release, after the current row has moved. If it still equals the
        // row noted at the press, the click was on the entry that was already current. Such a
        // click changes no selection, so itemSelectionChanged does not fire.
        if (ListBox1->row(item) == m_rowAtPress)
            guarded(dialogs, [this] { ListBox1Click(); });
    });
    connectGuarded(bRefreshDiskList, &QPushButton::clicked, this, dialogs, &CardTab::bRefreshDiskListClick);
    connectGuarded(bBrowse, &QPushButton::clicked, this, dialogs, &CardTab::bBrowseClick);
    connectGuarded(BitBtn1, &QPushButton::clicked, this, dialogs, &CardTab::SaveAllNewSDData);
    connectGuarded(bClearFile, &QPushButton::clicked, this, dialogs, &CardTab::bClearFileClick);
    connectGuarded(bIniSD, &QPushButton::clicked, this, dialogs, &CardTab::bIniSDClick);
    connectGuarded(bAbort, &QPushButton::clicked, this, dialogs, &CardTab::bAbortClick);
}

bool CardTab::eventFilter(QObject *watched, QEvent *event)
{
    // The press is only observed: it is passed on so the list still handles it.
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowAtPress = ListBox1->currentRow();
    return QWidget::eventFilter(watched, event);
}

CardSource CardTab::card() const
{
    // With no card selected, the CardSource is empty and its file name is empty.
    if (!m_cardVolume.selectedEntry())
        return {};
    // The sectors are whatever m_cardVolume holds at this moment.
    return {m_driveRoot + QLatin1Char('/') + kCardDataFileName,
            {m_cardVolume.fileFirstSector, m_cardVolume.fileLastSector, m_cardVolume.usedSectors}};
}

void CardTab::appendLog(const QString &line)
{
    Memo2->appendPlainText(line);
}

void CardTab::bRefreshDiskListClick()
{
    emit drivesRequested();
}

void CardTab::fillDriveList(const QList<DriveEntry> &entries)
{
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clearSelection();
    // The entries are stored before items are made, so list row k matches m_driveEntries[k], which
    // ListBox1Click relies on.
    m_driveEntries = entries;
    ListBox1->clear();
    for (const DriveEntry &entry : std::as_const(m_driveEntries)) {
        auto *item = new QListWidgetItem(entry.text(), ListBox1);
        item->setToolTip(entry.text());
    }
    // Leaves both no current row and no selection.
    ListBox1->setCurrentRow(-1);
    ListBox1->clearSelection();
}

void CardTab::showDrives(const QList<DriveEntry> &entries)
{
    bIniSD->setEnabled(false);
    bAbort->setEnabled(false);
    // The card is forgotten before the list is rebuilt, so card() and explainPreparation see
    // nothing selected.
    m_cardVolume.setSelectedEntry(std::nullopt);
    fillDriveList(entries);
    explainPreparation();
}

void CardTab::followDrives(const QList<DriveEntry> &entries)
{
    // During a preparation the list is locked and the card is in use. bIniSDClick asks for a fresh
    // list when the preparation ends.
    if (m_runningPreparation)
        return;
    // Worked out before the list is refilled, because it compares the new entries with the card
    // still selected.
    const SelectionAfterRefresh after = followSelection(entries, m_cardVolume.selectedEntry());
    fillDriveList(entries);
    if (after.row >= 0) {
        // Signals are blocked so that reselecting the same card does not read it again through
        // ListBox1Click.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->setCurrentRow(after.row, QItemSelectionModel::ClearAndSelect);
        return;
    }
    // No row and no line means nothing needs to change.
    if (!after.memoLine)
        return;
    for (QPushButton *button : {bIniSD, bAbort, bClearFile, bBrowse})
        button->setEnabled(false);
    m_cardVolume.setSelectedEntry(std::nullopt);
    Memo2->appendPlainText(*after.memoLine);
    explainPreparation();
}

void CardTab::ListBox1Click()
{
    // Every button goes off first and only selectCard's result turns buttons back on, so an early
    // return leaves them all off.
    for (QPushButton *button : {bIniSD, bAbort, bClearFile, bBrowse})
        button->setEnabled(false);
    // The guard runs on every exit, including the early return below.
    const auto explain = qScopeGuard([this] { explainPreparation(); });
    const int row = ListBox1->currentRow();
    // A row can be current without being selected, for example after a Ctrl-click deselects it.
    // Only a current row that is in range and selected counts as a card.
    const bool selected = row >= 0 && row < m_driveEntries.size() && ListBox1->item(row)->isSelected();
    m_cardVolume.setSelectedEntry(selected ? std::optional(m_driveEntries.at(row)) : std::nullopt);
    if (!selected)
        return;

    const CardSelection selection = selectCard(m_cardVolume);
    // The root comes from the entry the volume actually opened. Without one, the previous root
    // stays.
    if (const auto &opened = m_cardVolume.driveEntry())
        m_driveRoot = opened->root;
    if (selection.clearMemo)
        Memo2->clear();
    for (const QString &line : selection.memoLines)
        Memo2->appendPlainText(line);
    bIniSD->setEnabled(selection.buttons.iniSD);
    bAbort->setEnabled(selection.buttons.abort);
    bClearFile->setEnabled(selection.buttons.clearFile);
    bBrowse->setEnabled(selection.buttons.browse);
}

void CardTab::explainPreparation()
{
    QString why;
    const auto &entry = m_cardVolume.selectedEntry();
    // The tooltip is set to empty text whenever "Начать" is enabled.
    if (!bIniSD->isEnabled()) {
        if (!entry)
            why = QStringLiteral("Выберите карту в списке «Устройства»");
        else if (!entry->hasRawVolume())
            why = QStringLiteral("Папку с копией карты подготовить нельзя: подготовка форматирует саму карту");
        else
            why = QStringLiteral("Карта недоступна: выберите её снова или нажмите «Обновить»");
    }
    bIniSD->setToolTip(why);
}

void CardTab::bBrowseClick()
{
    if (!m_cardVolume.selectedEntry())
        return;
    // The map is requested with the sectors the volume holds now, before readFileParams refreshes
    // them.
    emit mapRequested(card());
    readFileParams(m_cardVolume);
}

void CardTab::SaveAllNewSDData()
{
    if (!m_cardVolume.selectedEntry())
        return;
    // Reads the file parameters first, so transferRequested carries the sectors just read.
    readFileParams(m_cardVolume);
    emit transferRequested(card());
}

void CardTab::bClearFileClick()
{
    // Each line the clearing reports goes into the log as it comes.
    const bool cleared = clearCardData(m_cardVolume, [this](const QStringList &lines) {
        for (const QString &line : lines)
            Memo2->appendPlainText(line);
    });
    if (!cleared)
        return;
    // The map is browsed again so it shows the cleared card.
    emit cardCleared();
    bBrowseClick();
}

void CardTab::bIniSDClick()
{
    // Returns early if a preparation is already running, since events processed during prepare()
    // can call back into this method.
    if (m_runningPreparation)
        return;
    // The formatter is made on the first preparation when the constructor got none.
    if (!m_formatter)
        m_formatter = card_access::formatter();
    // Both the view and the preparation live only for this call. The guard below clears
    // m_runningPreparation before they are destroyed.
    TabPreparationView view(m_formatLog, *Memo2, *bAbort);
    CardPreparation preparation(m_cardVolume, *m_formatter, view, QDir::currentPath());
    {
        // Nothing that reads or changes the card may run beside the preparation.
        const ControlsLock lock({ListBox1, bRefreshDiskList, bBrowse, BitBtn1, bClearFile, bIniSD, seSize});
        m_runningPreparation = &preparation;
        // Declared after the lock, so it runs first: the pointer is cleared before the controls
        // come back.
        const auto done = qScopeGuard([this] { m_runningPreparation = nullptr; });
        preparation.prepare(seSize->value());
    }
    // A finished preparation has formatted the card, so the list is read again and every button
    // stays off until a card is selected anew.
    if (view.ended) {
        bRefreshDiskListClick();
        for (QPushButton *button : {bIniSD, bAbort, bBrowse, bClearFile})
            button->setEnabled(false);
        explainPreparation();
    }
}

void CardTab::bAbortClick()
{
    // The pointer is null when no preparation is running, and the click then does nothing.
    if (m_runningPreparation)
        m_runningPreparation->stop();
}

} // namespace th
