// The block listing of the card map window: "Запустить", "Остановить" and "Копировать".
#include "card/ui/TfSDMap.h"

#include "app/Settings.h"
#include "app/TRusClipboard.h"
#include "card/BlockListing.h"
#include "card/ListingLines.h"
#include "card/ui/CardMapModel.h"
#include "common/UserDialogs.h"
#include "widgets/LineTableView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>

namespace th {

namespace {

// How often a running listing shows its new rows.
constexpr qint64 kListingShowMs = 100;

// The listing's lines as rows: the columns from the tabbed form, the text in
// the form the settings ask for.
QList<LineTableModel::Line> listingRows(const QStringList &tabbedLines, bool excel)
{
    QList<LineTableModel::Line> rows;
    rows.reserve(tabbedLines.size());
    for (const QString &line : tabbedLines)
        rows.append({excel ? line : reformat(line), listingCells(line)});
    return rows;
}

} // namespace

void TfSDMap::bShowDataClick()
{
    memo1->clear();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    const std::optional<int> block = getDataBlockRootNode();
    if (!block) {
        restoreCursor.dismiss();
        QGuiApplication::restoreOverrideCursor();
        m_dialogs.error(QStringLiteral("Не выбран блок данных"));
        return;
    }
    TreeView1->expand(m_mapModel->index(*block, 0));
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
    // Rows reach the table a few times a second: every insertion makes the
    // table work through all its rows, so one per sector would grow with the
    // square of the listing. Events still run at every sector for "Остановить".
    QList<LineTableModel::Line> pending;
    QElapsedTimer sinceShown;
    sinceShown.start();
    const auto showPending = [&] {
        memo1->append(pending);
        pending.clear();
        sinceShown.restart();
    };
    const auto showRest = qScopeGuard(showPending);
    BlockListing::Callbacks callbacks;
    callbacks.addLines = [&](const QStringList &lines) {
        pending += listingRows(lines, excel);
        if (sinceShown.elapsed() >= kListingShowMs)
            showPending();
    };
    callbacks.beforeSector = [] { QCoreApplication::processEvents(); };
    callbacks.stopRequested = [this] { return abortBrowsig; };
    BlockListing(true).run(fileName, m_mapModel->headerSector(*block), callbacks);
}

void TfSDMap::bStopShowDataClick()
{
    abortBrowsig = true;
}

void TfSDMap::bCopyToClipBoardClick()
{
    TRusClipboard().setTextBuf(TRusClipboard::linesText(memo1->allLines()));
}

} // namespace th
