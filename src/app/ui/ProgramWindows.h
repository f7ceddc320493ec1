#pragma once

#include <memory>

namespace th {

class TfDetailedTable;
class TfFileStruct;
class TfFormat;
class TfMain;
class TfNewTH;
class TfSDMap;
struct WindowContext;

// The program's windows, each created once: the main window first, then the
// formatting window, the new-instrument dialog, the detailed table, the
// structure view and the card map. They are destroyed in the reverse order,
// so each stores its settings and the main window stores its own last.
class ProgramWindows
{
public:
    explicit ProgramWindows(WindowContext &context);
    ~ProgramWindows();

    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    TfMain &main() { return *m_main; }

private:
    WindowContext &m_context;
    std::unique_ptr<TfMain> m_main;
    std::unique_ptr<TfFormat> m_format;
    std::unique_ptr<TfNewTH> m_newTH;
    std::unique_ptr<TfDetailedTable> m_detailedTable;
    std::unique_ptr<TfFileStruct> m_fileStruct;
    std::unique_ptr<TfSDMap> m_sdMap;
};

} // namespace th
