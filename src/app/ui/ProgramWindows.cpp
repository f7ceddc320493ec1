#include "app/ui/ProgramWindows.h"

#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "card/ui/TfFormat.h"
#include "card/ui/TfSDMap.h"
#include "database/ui/TfDetailedTable.h"
#include "database/ui/TfFileStruct.h"
#include "database/ui/TfNewTH.h"

namespace th {

ProgramWindows::ProgramWindows(WindowContext &context)
    : m_context(context)
{
    m_main = std::make_unique<TfMain>(context);
    context.fMain = m_main.get();
    m_format = std::make_unique<TfFormat>(context.ini, context.dialogs);
    context.fFormat = m_format.get();
    m_newTH = std::make_unique<TfNewTH>(context.ini, context.dialogs);
    context.fNewTH = m_newTH.get();
    m_detailedTable = std::make_unique<TfDetailedTable>(context.ini, context.dialogs);
    context.fDetailedTable = m_detailedTable.get();
    m_fileStruct = std::make_unique<TfFileStruct>(context.ini, context.dialogs);
    context.fFileStruct = m_fileStruct.get();
    m_sdMap = std::make_unique<TfSDMap>(context.ini, context.dialogs);
    context.fSDMap = m_sdMap.get();
    m_main->connectCardMap(*m_sdMap);
    m_main->connectTransfer(*m_sdMap, *m_newTH);
}

ProgramWindows::~ProgramWindows()
{
    m_sdMap.reset();
    m_context.fSDMap = nullptr;
    m_fileStruct.reset();
    m_context.fFileStruct = nullptr;
    m_detailedTable.reset();
    m_context.fDetailedTable = nullptr;
    m_newTH.reset();
    m_context.fNewTH = nullptr;
    m_format.reset();
    m_context.fFormat = nullptr;
    m_main.reset();
    m_context.fMain = nullptr;
}

} // namespace th
