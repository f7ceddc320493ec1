// The "Внешняя память" tab of the main window: drives, card log, card
// preparation and clearing.
#include "app/ui/NamedWidgets.h"
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "card/CardClearing.h"
#include "card/CardPreparation.h"
#include "card/CardVolume.h"
#include "card/PreparationView.h"
#include "card/ui/TfFormat.h"
#include "card/ui/TfSDMap.h"
#include "platform/DriveList.h"
#include "platform/ExfatFormatter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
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

namespace {

// The card tab's controls that a preparation must not run beside: selecting
// or refreshing a drive, browsing, transferring, clearing and starting again.
QList<QWidget *> interleavingControls(TfMain &w)
{
    return {w.ListBox1, w.bRefreshDiskList, w.bBrowse, w.BitBtn1, w.bClearFile, w.bIniSD, w.seSize};
}

// Disables the controls for a preparation and puts their states back after it.
class ControlsLock
{
public:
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
        m_format.Memo1->repaint();
    }
    void clearFormatMemo() override { m_format.Memo1->clear(); }
    int appendFormatLine(const QString &line) override
    {
        m_format.Memo1->appendPlainText(line);
        return m_format.Memo1->document()->blockCount() - 1;
    }
    void replaceFormatLine(int index, const QString &line) override
    {
        QTextCursor cursor(m_format.Memo1->document()->findBlockByNumber(index));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(line);
        m_format.Memo1->repaint();
    }
    void appendInfoLine(const QString &line) override { m_main.Memo2->appendPlainText(line); }
    void setAbortEnabled(bool enabled) override { m_main.bAbort->setEnabled(enabled); }
    void pieceWritten() override { QCoreApplication::processEvents(); }
    void preparationEnded() override { ended = true; }

    bool ended = false;

private:
    TfMain &m_main;
    TfFormat &m_format;
};

} // namespace

std::optional<DriveEntry> TfMain::selectedCardEntry() const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    for (const DriveEntry &entry : DriveList().entries(context.options.devices, context.options.cards)) {
        if (entry.text() == item->text())
            return entry;
    }
    return std::nullopt;
}

void TfMain::bIniSDClick()
{
    if (runningPreparation)
        return;
    if (!cardFormatter)
        cardFormatter = std::make_shared<ExfatFormatter>();
    CardVolume volume(context.dialogs);
    volume.setSelectedEntry(selectedCardEntry());
    WindowPreparationView view(*this, *context.fFormat);
    CardPreparation preparation(volume, *cardFormatter, view, QDir::currentPath());
    {
        const ControlsLock lock(interleavingControls(*this));
        runningPreparation = &preparation;
        const auto done = qScopeGuard([this] { runningPreparation = nullptr; });
        preparation.bIniSDClick(seSize->value());
    }
    if (view.ended) {
        bRefreshDiskListClick();
        for (QPushButton *button : {bIniSD, bAbort, bBrowse, bClearFile})
            button->setEnabled(false);
    }
}

void TfMain::bAbortClick()
{
    if (runningPreparation)
        runningPreparation->bAbortClick();
}

void TfMain::bClearFileClick()
{
    CardVolume volume(context.dialogs);
    volume.setSelectedEntry(selectedCardEntry());
    const bool cleared = th::bClearFileClick(volume, [this](const QStringList &lines) {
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

} // namespace th
