#include "app/ui/WindowApplication.h"

#include "app/SettingsLocation.h"
#include "widgets/MessageBoxDialogs.h"
#include "app/ui/ProgramWindows.h"
#include "app/ui/QtTranslation.h"
#include "widgets/TIniParameters.h"
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "common/Clock.h"

#include <QApplication>
#include <QTranslator>

namespace th {

int runWindows(QApplication &app, const GlobalOptions &options)
{
    QTranslator translator;
    installQtTranslation(app, translator);

    const SystemClock clock;
    MessageBoxDialogs dialogs;
    TIniParameters ini(settingsFilePath(options.settingsFile));
    WindowContext context{dialogs, clock, ini, options};

    ProgramWindows windows(context);
    QObject::connect(&windows.main(), &TfMain::closed, &app, &QApplication::quit);
    windows.main().show();
    return app.exec();
}

} // namespace th
