/*
 * Builds each secondary window once, wires the main window's tabs and those windows together
 * through signals, and tears everything down in a fixed order before writing the settings. The
 * formatting window is created before the main window, and the new-instrument window before the
 * card map, because each later window holds a reference to the earlier one. The three period
 * buttons build a PeriodRequest from the logbooks tab's selection at the moment of the click. When
 * the main window reports its first idle moment, the card tab's log gets a line naming the
 * instruments whose check date has passed.
 */
#include "app/ui/ProgramWindows.h"

#include "analysis/DueInstruments.h"
#include "analysis/PeriodRequest.h"
#include "analysis/ui/PeriodExport.h"
#include "analysis/ui/TfStatistics.h"
#include "app/CardDrives.h"
#include "app/Settings.h"
#include "app/ui/ServiceTab.h"
#include "app/ui/TfMain.h"
#include "common/Clock.h"
#include "card/ui/CardTab.h"
#include "card/ui/TfFormat.h"
#include "card/ui/TfSDMap.h"
#include "database/ui/LogbooksTab.h"
#include "database/ui/TfDetailedTable.h"
#include "database/ui/TfFileStruct.h"
#include "database/ui/TfNewTH.h"
#include "platform/DriveMonitor.h"
#include "platform/VolumeFormatter.h"
#include "reports/ui/TfChart.h"
#include "widgets/HandlerGuard.h"

#include <QPushButton>

namespace th {

ProgramWindows::ProgramWindows(const WindowServices &services, const GlobalOptions &options,
                               std::shared_ptr<VolumeFormatter> formatter)
    : m_services(services)
    , m_options(options)
{
    // TfMain takes *m_format by reference on the next line, so this window has to exist first.
    m_format = std::make_unique<TfFormat>(services);
    // The formatter, null or not, is moved on to the main window as it stands.
    m_main = std::make_unique<TfMain>(services, *m_format, std::move(formatter));
    m_newTH = std::make_unique<TfNewTH>(services);
    m_detailedTable = std::make_unique<TfDetailedTable>(services);
    m_fileStruct = std::make_unique<TfFileStruct>(services);
    // The card map holds *m_newTH, so m_newTH is created before it.
    m_sdMap = std::make_unique<TfSDMap>(services, *m_newTH);
    m_statistics = std::make_unique<TfStatistics>(services.dialogs);
    m_chart = std::make_unique<TfChart>(services.dialogs);
    m_driveMonitor = std::make_unique<DriveMonitor>();
    // Connections come after every window exists, because they take the address of each window and
    // of the main window's tabs.
    connectWindows();
    addPeriodButtons();
}

// Windows go in the reverse order of their creation: the drive monitor first, so that no
// drivesChanged arrives at a tab being torn down, and m_main and m_sdMap before the windows they
// reference.
ProgramWindows::~ProgramWindows()
{
    m_driveMonitor.reset();
    m_chart.reset();
    m_statistics.reset();
    m_sdMap.reset();
    m_fileStruct.reset();
    m_detailedTable.reset();
    m_newTH.reset();
    m_main.reset();
    m_format.reset();
    // The save comes last because the main window's destructor writes its page, geometry and dates
    // into the settings; saving earlier would lose them.
    guarded(m_services.dialogs, [this] { m_services.settings.save(); });
}

void ProgramWindows::connectWindows()
{
    CardTab &card = m_main->cardTab();
    LogbooksTab &logbooks = m_main->logbooksTab();
    ServiceTab &service = m_main->serviceTab();

    // The drive list is rebuilt from the options and clock at each request, so it reflects the
    // drives present at that moment.
    QObject::connect(&card, &CardTab::drivesRequested, &card, [this, &card] {
        guarded(m_services.dialogs, [&] { card.showDrives(cardDrives(m_options, m_services.clock)); });
    });
    // Using the card tab as the context object drops this connection once the tab is destroyed.
    QObject::connect(m_driveMonitor.get(), &DriveMonitor::drivesChanged, &card, [this, &card] {
        guarded(m_services.dialogs, [&] { card.followDrives(cardDrives(m_options, m_services.clock)); });
    });
    QObject::connect(&card, &CardTab::mapRequested, m_sdMap.get(), &TfSDMap::showCard);
    QObject::connect(&card, &CardTab::transferRequested, m_sdMap.get(), &TfSDMap::transferCard);
    QObject::connect(&card, &CardTab::cardCleared, m_sdMap.get(), &TfSDMap::clearListing);
    QObject::connect(m_sdMap.get(), &TfSDMap::transferLine, &card, &CardTab::appendLog);
    // An instrument added from the card map refreshes the logbooks tab's instrument list.
    QObject::connect(m_sdMap.get(), &TfSDMap::instrumentAdded, &logbooks, &LogbooksTab::bRefreshTHListClick);
    QObject::connect(m_sdMap.get(), &TfSDMap::blockClicked, &service, &ServiceTab::showBlock);
    // The service tab's button acts on the block that the card map has selected.
    QObject::connect(&service, &ServiceTab::unmarkRequested, m_sdMap.get(), &TfSDMap::unmarkSelectedBlock);

    QObject::connect(&logbooks, &LogbooksTab::tableRequested, m_detailedTable.get(), &TfDetailedTable::openDay);
    QObject::connect(&logbooks, &LogbooksTab::selectedFileChanged, m_detailedTable.get(),
                     &TfDetailedTable::setSelectedFile);
    QObject::connect(m_detailedTable.get(), &TfDetailedTable::dayChanged, &logbooks, &LogbooksTab::setTableDay);
    QObject::connect(&logbooks, &LogbooksTab::structureRequested, m_fileStruct.get(), &TfFileStruct::showFile);
    // Any table build still running stops as soon as the user closes the main window.
    QObject::connect(m_main.get(), &TfMain::closing, m_detailedTable.get(), &TfDetailedTable::stopBuild);
    // TfMain emits started once, after the drive and instrument lists are filled, so the past-due
    // line is logged a single time per run.
    QObject::connect(m_main.get(), &TfMain::started, m_main.get(), [this] { logPastDueChecks(); });
}

void ProgramWindows::addPeriodButtons()
{
    LogbooksTab &logbooks = m_main->logbooksTab();
    // Each button connects with the logbooks tab as its context object, so the connection ends
    // with the tab.
    const auto addButton = [&logbooks](const char *name, const QString &caption, auto open) {
        auto *button = new QPushButton(caption);
        button->setObjectName(QLatin1String(name));
        logbooks.addReportButton(button);
        QObject::connect(button, &QPushButton::clicked, &logbooks, open);
    };
    // Statistics and the on-screen chart use the selected sensor only; the export below asks for
    // both.
    addButton("bStatistics", QStringLiteral("Статистика"),
              [this] { guarded(m_services.dialogs, [this] { m_statistics->open(periodRequest(false)); }); });
    addButton("bExport", QStringLiteral("Экспорт…"), [this] {
        guarded(m_services.dialogs, [this] { exportPeriod(m_main.get(), m_services.dialogs, periodRequest(true)); });
    });
    addButton("bChartOnScreen", QStringLiteral("График на экране"),
              [this] { guarded(m_services.dialogs, [this] { m_chart->open(periodRequest(false)); }); });
}

// For example, with internalSensor set, periodRequest(false) gives Internal and
// periodRequest(true) gives Both; the instrument and days always come from the current selection.
PeriodRequest ProgramWindows::periodRequest(bool bothSensors) const
{
    const ReportSelection selection = m_main->logbooksTab().selection();
    PeriodRequest request;
    request.dbFileName = selection.dbFileName;
    request.instrument = selection.number;
    if (bothSensors)
        request.sensors = SensorChoice::Both;
    else
        request.sensors = selection.internalSensor ? SensorChoice::Internal : SensorChoice::External;
    request.firstDay = selection.firstDay;
    request.lastDay = selection.lastDay;
    return request;
}

// Due instruments are looked up in the data folder from the settings against today's date from the
// clock; an empty line means none are due and nothing is logged.
void ProgramWindows::logPastDueChecks()
{
    const QString line =
        pastDueLogLine(dueInstruments(m_services.settings.text(Setting::DataDir), m_services.clock.now().date()));
    if (!line.isEmpty())
        m_main->cardTab().appendLog(line);
}

} // namespace th
