// The main window's handlers that open the two views of a database file: the
// detailed table of a day and the file's structure.
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "common/UserDialogs.h"
#include "database/ui/TfDetailedTable.h"
#include "database/ui/TfFileStruct.h"

#include <QCheckBox>

namespace th {

namespace {

const QString kNoInstrumentSelected = QStringLiteral("Выберите ТермоГигрометр в списке \"Номер ТермоГигрометра\"");

void bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void TfMain::bTableClick()
{
    TfDetailedTable *table = context.fDetailedTable;
    if (!table)
        return;
    if (selectedDBFileName.isEmpty()) {
        context.dialogs.warning(kNoInstrumentSelected);
        return;
    }
    table->tableDay = detTableDate;
    table->selectedFile = [this] { return selectedDBFileName; };
    table->excelFormat = [this] { return cbExcelFormat->isChecked(); };
    bringToFront(table);
    table->buildTable();
}

void TfMain::bBrowseFileStructureClick()
{
    TfFileStruct *view = context.fFileStruct;
    if (!view)
        return;
    if (selectedDBFileName.isEmpty()) {
        context.dialogs.warning(kNoInstrumentSelected);
        return;
    }
    view->fileName = selectedDBFileName;
    // Shown first, so that the lines read before a failure are seen with its message.
    bringToFront(view);
    view->showFileStruct();
}

} // namespace th
