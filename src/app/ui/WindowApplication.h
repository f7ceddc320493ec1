#pragma once

class QApplication;

namespace th {

struct GlobalOptions;

// Creates the program's windows once, runs the event loop and ends the program.
int runWindows(QApplication &app, const GlobalOptions &options);

} // namespace th
