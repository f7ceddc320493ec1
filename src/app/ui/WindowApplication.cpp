#include "app/ui/WindowApplication.h"

#include <QApplication>

namespace th {

int runWindows(QApplication &app, const GlobalOptions &)
{
    return app.exec();
}

} // namespace th
