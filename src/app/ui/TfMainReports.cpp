// The report handlers of the main window: logbooks, graphs and their viewers.
#include "widgets/RadioGroup.h"
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "common/Clock.h"
#include "database/DbFolder.h"
#include "reports/FinishReport.h"
#include "reports/Graphs.h"
#include "reports/Logbook.h"
#include "reports/ReportPeriod.h"
#include "reports/ViewerList.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSpinBox>

namespace th {

// Creates the viewer list that every report shares through ReportOutput and that
// bClosePdfBrowsersClick empties, so it must run before any of those handlers.
void TfMain::connectViewers()
{
    viewers = std::make_shared<ViewerList>();
}

// Collects what a report needs from the tab's controls. With no current item in the instrument
// list it returns an empty request, and each report handler stops on its empty dbFileName.
ReportRequest TfMain::reportRequest() const
{
    const QListWidgetItem *item = ListBox2->currentItem();
    if (!item)
        return {};
    // The file is looked up by the list item's text inside the data folder; instrumentRequest
    // fills the rest of the request before the texts and options below are set.
    ReportRequest request = instrumentRequest(DbFolder(eDataDir->text()).filePath(item->text()));
    request.location = eTHLocation->text();
    request.company = eCompany->text();
    request.responsiblePerson = eRespPerson->text();
    // Index 0 is the first choice, "Внутренний", as the reports tab builds rgSensor.
    request.internalSensor = rgSensor->itemIndex() == 0;
    request.humidityShown = cbHumOn->isChecked();
    request.newWindow = cbManyWindows->isChecked();
    request.pdfDir = ePdfDir->text();
    return request;
}

void TfMain::bClosePdfBrowsersClick()
{
    viewers->closeAllViewers();
}

void TfMain::bTakeLastDaysClick()
{
    // The period ends today by the window's clock and covers the number of days in the spin box;
    // both pickers are overwritten.
    const ReportPeriod period = lastDaysPeriod(context.clock.now().date(), seLastDays->value());
    dtpLastDay->setDate(period.lastDay);
    dtpFirstDay->setDate(period.firstDay);
}

void TfMain::bShowLogBookClick()
{
    const ReportRequest request = reportRequest();
    if (request.dbFileName.isEmpty())
        return;
    // An empty result means the user declined the question about the long period, and the logbook
    // is not built. Otherwise the returned last day is written back, so the picker shows the day
    // actually used.
    const auto last =
        checkReportPeriod(dtpFirstDay->date(), dtpLastDay->date(), kLogbookTooLongQuestion, context.dialogs);
    if (!last)
        return;
    dtpLastDay->setDate(*last);
    ReportOutput output{createdFiles, viewers, eARPath->text()};
    int pageNumber = seStartPageNum->value();
    // The box shows the next page's number even when a later document of the period fails.
    const auto showPageNumber = qScopeGuard([&] { seStartPageNum->setValue(pageNumber); });
    Logbook(request, ReportServices{context.dialogs, context.clock, output}, pageNumber)
        .buildLongMeansTable(dtpFirstDay->date(), *last);
}

void TfMain::bGraphForMAnyDaysClick()
{
    const ReportRequest request = reportRequest();
    if (request.dbFileName.isEmpty())
        return;
    const auto last =
        checkReportPeriod(dtpFirstDay->date(), dtpLastDay->date(), kGraphTooLongQuestion, context.dialogs);
    if (!last)
        return;
    dtpLastDay->setDate(*last);
    ReportOutput output{createdFiles, viewers, eARPath->text()};
    // The graph is given the day after the last one as its end, while the logbook above is given
    // the last day itself.
    Graphs(request, ReportServices{context.dialogs, context.clock, output})
        .BuildGraphForLongDates(dtpFirstDay->date(), last->addDays(1));
}

void TfMain::bGraphClick()
{
    const ReportRequest request = reportRequest();
    if (request.dbFileName.isEmpty())
        return;
    ReportOutput output{createdFiles, viewers, eARPath->text()};
    // Uses its own day picker, not the period pickers above.
    Graphs(request, ReportServices{context.dialogs, context.clock, output}).BuildGraphForDate(dpGraphDate->date());
}

} // namespace th
