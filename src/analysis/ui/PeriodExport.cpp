/*
 * Drives an export from a period request. It suggests a file name, asks for a path, writes the
 * file under a window-modal progress dialog, then reports how many rows went where. The write runs
 * inside guarded, whose false result makes exportPeriod return nothing.
 */
#include "analysis/ui/PeriodExport.h"

#include "analysis/ExportFile.h"
#include "analysis/ui/ExportFileQuestion.h"
#include "common/UserDialogs.h"
#include "widgets/HandlerGuard.h"
#include "widgets/WaitCursor.h"

#include <QDir>
#include <QProgressDialog>
#include <QRegularExpression>

namespace th {

namespace {

// The progress shows only when an export takes longer than this.
constexpr int kProgressDelayMs = 500;

} // namespace

QString suggestedExportPath(const PeriodRequest &request)
{
    // The number goes into a file name: anything but letters, digits, '-'
    // and '_' becomes '_', so it cannot name another folder.
    QString number = request.instrument;
    // E.g. an instrument "TH-12/A" becomes "TH-12_A", so the slash cannot open a folder.
    number.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    const QString day = QStringLiteral("yyyy-MM-dd");
    return QDir::home().filePath(
        QStringLiteral("%1_%2_%3.csv").arg(number, request.firstDay.toString(day), request.lastDay.toString(day)));
}

std::optional<qint64> exportPeriod(QWidget *parent, UserDialogs &dialogs, const PeriodRequest &request)
{
    const QString path = askExportFile(parent, suggestedExportPath(request));
    if (path.isEmpty())
        return std::nullopt;

    // No cancel text means no cancel button. The range 0 to 1 holds until the first progress call
    // sets the real maximum.
    QProgressDialog progress(QStringLiteral("Экспорт показаний…"), QString(), 0, 1, parent);
    progress.setObjectName(QStringLiteral("dlgExportProgress"));
    progress.setWindowTitle(QStringLiteral("Экспорт"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressDelayMs);
    // Without these, reaching the maximum would hide or reset the dialog before the write ends; it
    // is closed explicitly below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    std::optional<qint64> rows;
    const bool written = guarded(dialogs, [&] {
        const WaitCursor wait;
        rows = exportToFile(request.dbFileName, request.instrument,
                            MinuteSpan::ofDays(request.firstDay, request.lastDay), request.sensors,
                            exportFormatOf(path), path, [&progress](qint64 done, qint64 total) {
                                progress.setMaximum(static_cast<int>(total));
                                progress.setValue(static_cast<int>(done));
                            });
    });
    progress.close();
    // written is false when the write threw, and rows may then be unset.
    if (!written)
        return std::nullopt;
    // guarded returned true, so the lambda ran to its end and rows holds a value.
    dialogs.information(exportDoneText(path, *rows));
    return rows;
}

} // namespace th
