/*
 * Runs a save dialog that offers CSV and Excel. It preselects the filter that matches the
 * suggested path's format and keeps the default suffix in step with whichever filter the user
 * picks.
 */
#include "analysis/ui/ExportFileQuestion.h"

#include "analysis/ExportFile.h"

#include <QFileDialog>

namespace th {

namespace {

const QString kCsvFilter = QStringLiteral("CSV (*.csv)");
const QString kXlsxFilter = QStringLiteral("Excel (*.xlsx)");

QString suffixOf(const QString &filter)
{
    // Any filter other than Excel's gives "csv".
    return filter == kXlsxFilter ? QStringLiteral("xlsx") : QStringLiteral("csv");
}

} // namespace

QString askExportFile(QWidget *parent, const QString &suggestedPath)
{
    QFileDialog dialog(parent, QStringLiteral("Экспорт показаний"), suggestedPath);
    dialog.setObjectName(QStringLiteral("dlgExportFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kCsvFilter, kXlsxFilter});
    const QString filter = exportFormatOf(suggestedPath) == ExportFormat::Xlsx ? kXlsxFilter : kCsvFilter;
    dialog.selectNameFilter(filter);
    dialog.setDefaultSuffix(suffixOf(filter));
    // The dialog is the connection's context, so the connection ends with the dialog that the
    // lambda refers to.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &chosen) { dialog.setDefaultSuffix(suffixOf(chosen)); });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when no file is selected, which callers read as a cancel.
    return dialog.selectedFiles().value(0);
}

} // namespace th
