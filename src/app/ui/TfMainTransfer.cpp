// The main window's part in a transfer: its "Перенос данных" button and what
// the card map's transfer needs of it.
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "card/FileParams.h"
#include "card/ui/TfSDMap.h"
#include "database/Transfer.h"
#include "database/ui/TfNewTH.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace th {

void TfMain::connectTransfer(TfSDMap &map, TfNewTH &newTH)
{
    map.mainWindow.dataFolder = [this] { return eDataDir->text(); };
    map.mainWindow.transferLine = [this](const QString &line) { Memo2->appendPlainText(line); };
    map.mainWindow.instrumentRegistered = [this] { bRefreshTHListClick(); };
    map.mainWindow.excelFormat = [this] { return cbExcelFormat->isChecked(); };
    map.connectTransfer(newTH, context.clock);
}

void TfMain::SaveAllNewSDData()
{
    TfSDMap *map = context.fSDMap;
    if (!cardVolume.selectedEntry() || !map)
        return;
    map->showMap(false);
    readFileParams(cardVolume);
    map->bSaveAllNewDataToHDClick();
}

} // namespace th
