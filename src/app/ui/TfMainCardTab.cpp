// The "Внешняя память" tab of the main window: the drive list and the card
// selection, the card map's entry points, card preparation and clearing.
#include "app/CardDrives.h"
#include "widgets/NamedWidgets.h"
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "card/CardClearing.h"
#include "card/CardPreparation.h"
#include "card/CardSelection.h"
#include "card/FileParams.h"
#include "card/PreparationView.h"
#include "card/ui/TfFormat.h"
#include "card/ui/TfSDMap.h"
#include "database/DbFolder.h"
#include "platform/CardAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace th {

namespace {

// The drive column keeps this fixed width while the action column takes the remaining space.
constexpr int kDriveListWidth = 260;
// The buffer size is a percentage between 0 and kCardFileSizeMax, starting at
// kCardFileSizeDefault.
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
    // Clearing and starting a preparation stay off until a card selection enables them.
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
    // Memo2 is the tab's log; lines are only appended and never wrap.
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
    // The log gets twice the height of the row of controls above it.
    layout->addWidget(Memo2, 2);
    return page;
}

namespace {

// The card tab's controls that a preparation must not run beside: selecting
// or refreshing a drive, browsing, transferring, clearing and starting again.
QList<QWidget *> interleavingControls(TfMain &w)
{
    // bAbort is left out so that a preparation can still be stopped while the rest is locked.
    return {w.ListBox1, w.bRefreshDiskList, w.bBrowse, w.BitBtn1, w.bClearFile, w.bIniSD, w.seSize};
}

// Disables the controls for a preparation and puts their states back after it.
class ControlsLock
{
public:
    // Records each control's enabled state before disabling it, and the destructor restores the
    // states by index, so a control that was already off stays off.
    explicit ControlsLock(QList<QWidget *> controls)
        : m_controls(std::move(controls))
    {
        for (QWidget *c : m_controls) {
            m_enabled << c->isEnabled();
            c->setEnabled(false);
        }
    }
    ~ControlsLock()
    {
        for (qsizetype i = 0; i < m_controls.size(); ++i)
            m_controls[i]->setEnabled(m_enabled[i]);
    }
    ControlsLock(const ControlsLock &) = delete;
    ControlsLock &operator=(const ControlsLock &) = delete;

private:
    QList<QWidget *> m_controls;
    QList<bool> m_enabled;
};

// The preparation shown in the formatting window and the main window's memo.
class WindowPreparationView : public PreparationView
{
public:
    WindowPreparationView(TfMain &main, TfFormat &format)
        : m_main(main)
        , m_format(format)
    {
    }

    void showFormatWindow() override
    {
        m_format.show();
        m_format.raise();
    }
    void closeFormatWindow() override { m_format.hide(); }
    void setFormatText(const QString &text) override
    {
        m_format.Memo1->setPlainText(text);
        // The repaint shows the text at once while the preparation runs inside this handler rather
        // than in the event loop.
        m_format.Memo1->repaint();
    }
    void clearFormatMemo() override { m_format.Memo1->clear(); }
    int appendFormatLine(const QString &line) override
    {
        m_format.Memo1->appendPlainText(line);
        // The block count after the append gives the new line's number, which replaceFormatLine
        // later uses to rewrite that line.
        return m_format.Memo1->document()->blockCount() - 1;
    }
    void replaceFormatLine(int index, const QString &line) override
    {
        // Selects from the start of the block to its end and types over it, replacing the whole
        // line.
        QTextCursor cursor(m_format.Memo1->document()->findBlockByNumber(index));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(line);
        m_format.Memo1->repaint();
    }
    void appendInfoLine(const QString &line) override { m_main.Memo2->appendPlainText(line); }
    void setAbortEnabled(bool enabled) override { m_main.bAbort->setEnabled(enabled); }
    // Processing events after each written piece keeps the windows drawn and lets a bAbort click
    // arrive during prepare.
    void pieceWritten() override { QCoreApplication::processEvents(); }
    // Set when the preparation reports its end; bIniSDClick reads it once prepare returns.
    void preparationEnded() override { ended = true; }

    bool ended = false;

private:
    TfMain &m_main;
    TfFormat &m_format;
};

} // namespace

// runningPreparation both blocks re-entry and lets bAbortClick reach the preparation while it
// runs. The formatter is created on first use and kept for later runs.
void TfMain::bIniSDClick()
{
    if (runningPreparation)
        return;
    if (!cardFormatter)
        cardFormatter = card_access::formatter();
    WindowPreparationView view(*this, *context.fFormat);
    CardPreparation preparation(cardVolume, *cardFormatter, view, QDir::currentPath());
    {
        // The guard is declared after the lock, so it runs first when the block closes:
        // runningPreparation is cleared before the controls come back.
        const ControlsLock lock(interleavingControls(*this));
        runningPreparation = &preparation;
        const auto done = qScopeGuard([this] { runningPreparation = nullptr; });
        preparation.prepare(seSize->value());
    }
    // After an ended preparation the drive list is rebuilt and these buttons are switched off,
    // overriding the states that the lock restored.
    if (view.ended) {
        bRefreshDiskListClick();
        for (QPushButton *button : {bIniSD, bAbort, bBrowse, bClearFile})
            button->setEnabled(false);
    }
}

// This has an effect only while prepare is running, when the click is delivered through the events
// processed after each piece.
void TfMain::bAbortClick()
{
    if (runningPreparation)
        runningPreparation->stop();
}

// Every line the clearing produces goes into the log; a failed clearing stops here, and a
// successful one empties the map's block text and reopens the map.
void TfMain::bClearFileClick()
{
    const bool cleared = clearCardData(cardVolume, [this](const QStringList &lines) {
        for (const QString &line : lines)
            Memo2->appendPlainText(line);
    });
    if (!cleared)
        return;
    // The cleared card shows no data block any more.
    if (context.fSDMap)
        context.fSDMap->memo1->clear();
    bBrowseClick();
}

// The selection is dropped from both the list and the volume before the entries are rebuilt, so no
// old entry stays selected. driveEntries and the list rows share the same indices, which
// ListBox1Click relies on.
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

// All four buttons are turned off first, so only the selection's own flags can turn them back on.
// After a refresh the row is -1, which counts as no selection and clears the volume's entry.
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
    // driveRoot follows the entry the volume actually opened, if any.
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

// Without a selected card or a map window, nothing happens.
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
    // The source is built anew at each call from the current data-folder text and the volume's
    // sectors. The folder is captured by value, so later edits do not change a source already
    // handed out.
    map.mainWindow.card = [this] {
        const DbFolder dataFolder(eDataDir->text());
        return TfSDMap::CardSource{
            SDFileName(),
            {cardVolume.fileFirstSector, cardVolume.fileLastSector, cardVolume.usedSectors},
            [dataFolder](const QString &number) { return dataFolder.hasFile(number); }};
    };
    // Only the button follows the click's flag; the labels change only when the click carries
    // them.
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
