// The main window's handlers that open the two views of a database file: the
// detailed table of a day and the file's structure.
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "common/UserDialogs.h"
#include "database/DbFolder.h"
#include "database/ui/TfDetailedTable.h"
#include "database/ui/TfFileStruct.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

namespace th {

namespace {

const QString kNoInstrumentSelected = QStringLiteral("Выберите ТермоГигрометр в списке \"Номер ТермоГигрометра\"");

// The database file of the instrument selected in the list; empty without a selection.
QString selectedInstrumentFile(const TfMain &main)
{
    const QListWidgetItem *item = main.ListBox2->currentItem();
    if (!item || !item->isSelected())
        return {};
    return DbFolder(main.eDataDir->text()).filePath(item->text());
}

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
    if (selectedInstrumentFile(*this).isEmpty()) {
        context.dialogs.warning(kNoInstrumentSelected);
        return;
    }
    table->tableDay = detTableDate;
    table->selectedFile = [this] { return selectedInstrumentFile(*this); };
    table->excelFormat = [this] { return cbExcelFormat->isChecked(); };
    bringToFront(table);
    table->buildTable();
}

void TfMain::bBrowseFileStructureClick()
{
    TfFileStruct *view = context.fFileStruct;
    if (!view)
        return;
    const QString file = selectedInstrumentFile(*this);
    if (file.isEmpty()) {
        context.dialogs.warning(kNoInstrumentSelected);
        return;
    }
    view->fileName = file;
    // Shown first, so that the lines read before a failure are seen with its message.
    bringToFront(view);
    view->showFileStruct();
}

} // namespace th
