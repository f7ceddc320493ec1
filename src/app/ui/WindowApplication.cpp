#include "app/ui/WindowApplication.h"

#include "app/SettingsLocation.h"
#include "widgets/MessageBoxDialogs.h"
#include "app/ui/ProgramWindows.h"
#include "app/ui/QtTranslation.h"
#include "widgets/TIniParameters.h"
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "common/Clock.h"
#include "common/Errors.h"

#include <QApplication>
#include <QTranslator>

#include <optional>

namespace th {

int runWindows(QApplication &app, const GlobalOptions &options)
{
    QTranslator translator;
    installQtTranslation(app, translator);

    const SystemClock clock;
    MessageBoxDialogs dialogs;
    // A settings file that cannot be used is told before any window opens.
    std::optional<TIniParameters> ini;
    try {
        ini.emplace(settingsFilePath(options.settingsFile));
    } catch (const Error &e) {
        dialogs.error(e.message());
        return 1;
    }
    WindowContext context{dialogs, clock, *ini, options};

    ProgramWindows windows(context);
    QObject::connect(&windows.main(), &TfMain::closed, &app, &QApplication::quit);
    windows.main().show();
    return app.exec();
}

} // namespace th
