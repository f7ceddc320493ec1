// Opens the program's windows on a card folder and saves a picture of each
// for the user guide: thscreenshots CARD_FOLDER OUTPUT_FOLDER SETTINGS_FILE.
// The data and PDF folders are those of the settings (by default beside the
// current folder).
#include "AnsweringDialogs.h"
#include "WindowTour.h"

#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/ui/ProgramWindows.h"
#include "app/ui/QtTranslation.h"
#include "common/Clock.h"
#include "common/ProgramLocale.h"
#include "widgets/WindowServices.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: thscreenshots CARD_FOLDER OUTPUT_FOLDER SETTINGS_FILE" << Qt::endl;
        return 2;
    }
    th::applyProgramLocale();
    QTranslator translator;
    th::installQtTranslation(translator);

    const th::SystemClock clock;
    th::screenshots::AnsweringDialogs dialogs;
    th::Settings settings(QFileInfo(arguments[2]).absoluteFilePath());
    th::GlobalOptions options;
    const QString cardFolder = QFileInfo(arguments[0]).canonicalFilePath();
    options.cards = {cardFolder};
    const th::WindowServices services{settings, dialogs, clock};

    th::ProgramWindows windows(services, options);
    th::screenshots::WindowTour tour(windows.main(), arguments[1]);
    return tour.run(cardFolder) ? 0 : 1;
}
