// The registry on the "Журналы и графики" tab: the list of instruments, the
// details of the selected one and storing the three texts the user may edit.
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "common/UserDialogs.h"
#include "database/DbFileDamage.h"
#include "database/InstrumentRegistry.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace th {

namespace {

// Sets a per-entry day (a picker's value: the date alone), growing the list to the entry's position.
void putDay(QList<DateTime> &days, int index, DateTime day)
{
    if (days.size() <= index)
        days.resize(index + 1, 0.0);
    days[index] = day;
}

QDate dateOf(DateTime day)
{
    return fromDateTime(day).date();
}

} // namespace

void TfMain::bRefreshTHListClick()
{
    deviceFiles = InstrumentRegistry::buildTHList(eDataDir->text());
    ListBox2->clear();
    ListBox2->addItems(deviceFiles);
    ListBox2->setCurrentRow(-1);
    ListBox2->clearSelection();
    clearTHData();
}

void TfMain::ListBox2Click()
{
    dtpFirstDay->setDate(InstrumentRegistry::firstDaySearchStart());
    displayTHData();
}

void TfMain::displayTHData()
{
    const int i = ListBox2->currentRow();
    if (i < 0 || i >= deviceFiles.size() || !ListBox2->item(i)->isSelected())
        return;
    // Read in full first, so that a file that cannot be read leaves the details shown so far.
    const InstrumentDetails d = InstrumentRegistry::displayTHData(eDataDir->text(), deviceFiles.at(i),
                                                                  dtpFirstDay->date());
    selectedDBFileName = d.selectedDBFileName;
    deviceHeaderLines = d.headerLines;

    const QDate firstDay = dateOf(d.dbFirstDay);
    dtpFirstDay->setDate(firstDay);
    dpGraphDate->setDate(firstDay);
    detTableDate->setDate(firstDay);
    putDay(dbFirstDay, i, toDateTime(dtpFirstDay->date()));
    dbDataFrom->setText(d.dbDataFrom);
    dtpLastDay->setDate(dateOf(d.dblastDay));
    putDay(dblastDay, i, toDateTime(dtpLastDay->date()));
    dbDataTo->setText(d.dbDataTo);

    eTHLocation->setText(d.location());
    eCompany->setText(d.company());
    eRespPerson->setText(d.person());

    selectedTHReCheckDate_T = d.selectedTHReCheckDate_T;
    selectedTHReCheckDate = d.selectedTHReCheckDate;
    lCheck->setText(selectedTHReCheckDate);
    lSensorList->setText(d.sensors);

    enableBrowsingButtons(true);
    // Last: filling the edits above has enabled it.
    bStoreModifications->setEnabled(false);
    // The details and reports read the file up to its last whole record; a cut one is told.
    if (const QString damage = dbFileDamageText(selectedDBFileName); !damage.isEmpty())
        context.dialogs.warning(damage);
}

void TfMain::eTHLocationChange()
{
    bStoreModifications->setEnabled(true);
}

void TfMain::bStoreModificationsClick()
{
    if (selectedDBFileName.isEmpty())
        return;
    const auto stored = InstrumentRegistry::storeDetails(
        selectedDBFileName, deviceHeaderLines, eTHLocation->text(), eCompany->text(), eRespPerson->text(),
        context.dialogs);
    if (stored)
        deviceHeaderLines = *stored;
}

} // namespace th
