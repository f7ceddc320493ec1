#pragma once

namespace th {

class Clock;
class Settings;
class UserDialogs;

// What every window of a run is given: the settings it shows and edits, the
// message boxes it asks through and the clock that says what day it is.
struct WindowServices
{
    Settings &settings;
    UserDialogs &dialogs;
    const Clock &clock;
};

} // namespace th
