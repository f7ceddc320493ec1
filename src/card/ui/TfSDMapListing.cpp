// The block listing of the card map window: "Запустить", "Остановить" and "Копировать".
#include "card/ui/TfSDMap.h"

#include "app/Settings.h"
#include "app/TRusClipboard.h"
#include "card/BlockListing.h"
#include "card/ui/CardMapTree.h"
#include "common/UserDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace th {

namespace {

// Appends lines to the listing area in one edit.
void appendLines(QPlainTextEdit &memo, const QStringList &lines)
{
    memo.appendPlainText(lines.join(u'\n'));
}

} // namespace

void TfSDMap::bShowDataClick()
{
    memo1->clear();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    QTreeWidgetItem *node = getDataBlockRootNode();
    if (!node) {
        restoreCursor.dismiss();
        QGuiApplication::restoreOverrideCursor();
        m_dialogs.error(QStringLiteral("Не выбран блок данных"));
        return;
    }
    node->setExpanded(true);
    for (QPushButton *button : {bShowData, bCopyToClipBoard, bUnMarkRecorded})
        button->setEnabled(false);
    bStopShowData->setEnabled(true);
    bShowData->repaint();
    bStopShowData->repaint();
    // However the listing ends, the window is put back for the next one.
    const auto putBack = qScopeGuard([this] {
        for (QPushButton *button : {bShowData, bCopyToClipBoard, bUnMarkRecorded})
            button->setEnabled(true);
        bStopShowData->setEnabled(false);
        bStopShowData->repaint();
    });

    const bool excel = m_services.settings.flag(Setting::ExcelFormat);
    const QString fileName = m_card.sdFileName;
    abortBrowsig = false;
    BlockListing::Callbacks callbacks;
    callbacks.addLines = [this](const QStringList &lines) { appendLines(*memo1, lines); };
    callbacks.beforeSector = [] { QCoreApplication::processEvents(); };
    callbacks.stopRequested = [this] { return abortBrowsig; };
    BlockListing(excel).run(fileName, itemHeaderSector(*node), callbacks);
}

void TfSDMap::bStopShowDataClick()
{
    abortBrowsig = true;
}

void TfSDMap::bCopyToClipBoardClick()
{
    const QString text = memo1->document()->isEmpty() ? QString() : memo1->toPlainText();
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    TRusClipboard().setTextBuf(TRusClipboard::linesText(lines));
}

} // namespace th
