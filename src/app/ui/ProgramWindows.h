#pragma once

#include "app/CommandLine.h"
#include "widgets/WindowServices.h"

#include <memory>

namespace th {

class DriveMonitor;
class TfDetailedTable;
class TfFileStruct;
class TfFormat;
class TfMain;
class TfNewTH;
class TfSDMap;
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

    WindowServices m_services;
    const GlobalOptions &m_options;
    std::unique_ptr<TfFormat> m_format;
    std::unique_ptr<TfMain> m_main;
    std::unique_ptr<TfNewTH> m_newTH;
    std::unique_ptr<TfDetailedTable> m_detailedTable;
    std::unique_ptr<TfFileStruct> m_fileStruct;
    std::unique_ptr<TfSDMap> m_sdMap;
    // Keeps the card list up to date as cards come and go.
    std::unique_ptr<DriveMonitor> m_driveMonitor;
};

} // namespace th
