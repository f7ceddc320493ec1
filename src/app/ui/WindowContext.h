#pragma once

#include "app/CommandLine.h"

namespace th {

class Clock;
class TIniParameters;
class TfDetailedTable;
class TfFileStruct;
class TfFormat;
class TfMain;
class TfNewTH;
class TfSDMap;
class UserDialogs;

// What the windows share for one run: the dialogs, the clock, the settings
// store, the start options and the one instance of every window (set as the
// windows are created).
struct WindowContext
{
    UserDialogs &dialogs;
    const Clock &clock;
    TIniParameters &ini;
    GlobalOptions options;

    TfMain *fMain = nullptr;
    TfFormat *fFormat = nullptr;
    TfNewTH *fNewTH = nullptr;
    TfDetailedTable *fDetailedTable = nullptr;
    TfFileStruct *fFileStruct = nullptr;
    TfSDMap *fSDMap = nullptr;
};

} // namespace th
