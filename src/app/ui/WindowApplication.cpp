/*
 * Runs the windowed program: it installs the Qt translation, loads the settings, creates all
 * windows over shared services, shows the main window and runs the event loop. The event loop ends
 * when the main window emits closed.
 */
#include "app/ui/WindowApplication.h"

#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/SettingsLocation.h"
#include "app/ui/ProgramWindows.h"
#include "app/ui/QtTranslation.h"
#include "app/ui/TfMain.h"
#include "common/Clock.h"
#include "common/Errors.h"
#include "widgets/MessageBoxDialogs.h"

#include <QApplication>
#include <QTranslator>

#include <optional>

namespace th {

int runWindows(QApplication &app, const GlobalOptions &options)
{
    // Lives on this frame until the event loop returns, so the translation stays available for the
    // whole run.
    QTranslator translator;
    installQtTranslation(translator);

    const SystemClock clock;
    MessageBoxDialogs dialogs;
    // A settings file that cannot be used is told before any window opens.
    std::optional<Settings> settings;
    // If the settings file cannot be used, the program returns 1 after the error message and never
    // creates a window.
    try {
        settings.emplace(settingsFilePath(options.settingsFile));
    } catch (const Error &e) {
        dialogs.error(e.message());
        return 1;
    }
    const WindowServices services{*settings, dialogs, clock};

    ProgramWindows windows(services, options);
    // Closing the main window quits the application even while other windows are still open.
    QObject::connect(&windows.main(), &TfMain::closed, &app, &QApplication::quit);
    windows.main().show();
    return QApplication::exec();
}

} // namespace th
