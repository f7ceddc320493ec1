#include "app/ui/WindowApplication.h"

#include "app/SettingsLocation.h"
#include "app/ui/MessageBoxDialogs.h"
#include "app/ui/ProgramWindows.h"
#include "app/ui/TIniParameters.h"
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "common/Clock.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace th {

namespace {

// Russian texts of Qt's standard buttons ("Да", "Нет", "Отмена").
void installQtTranslation(QApplication &app, QTranslator &translator)
{
    if (translator.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

} // namespace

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
