#pragma once

#include "app/CommandLine.h"
#include "widgets/WindowServices.h"

#include <memory>

namespace th {

class DriveMonitor;
struct PeriodRequest;
class TfChart;
class TfDetailedTable;
class TfFileStruct;
class TfFormat;
class TfMain;
class TfNewTH;
class TfSDMap;
class TfStatistics;
class VolumeFormatter;

// The program's windows, each created once, and the signals between them:
// no window reaches into another. At the end the windows put their
// positions into the settings, and the settings file is written once.
class ProgramWindows
{
public:
    // The formatter of card preparations: the system's unless a test gives its own.
    ProgramWindows(const WindowServices &services, const GlobalOptions &options,
                   std::shared_ptr<VolumeFormatter> formatter = nullptr);
    ~ProgramWindows();

    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    TfMain &main() { return *m_main; }

private:
    void connectWindows();
    // The buttons of the logbooks tab that open a window on the selected instrument's period.
    void addPeriodButtons();
    // The selected instrument's readings of the tab's period, its sensor or both.
    PeriodRequest periodRequest(bool bothSensors) const;
    // One line in the card tab's log that names the instruments past their check date.
    void logPastDueChecks();

    WindowServices m_services;
    const GlobalOptions &m_options;
    std::unique_ptr<TfFormat> m_format;
    std::unique_ptr<TfMain> m_main;
    std::unique_ptr<TfNewTH> m_newTH;
    std::unique_ptr<TfDetailedTable> m_detailedTable;
    std::unique_ptr<TfFileStruct> m_fileStruct;
    std::unique_ptr<TfSDMap> m_sdMap;
    std::unique_ptr<TfStatistics> m_statistics;
    std::unique_ptr<TfChart> m_chart;
    // Keeps the card list up to date as cards come and go.
    std::unique_ptr<DriveMonitor> m_driveMonitor;
};

} // namespace th
