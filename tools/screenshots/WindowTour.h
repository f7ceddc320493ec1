#pragma once

#include <QString>

class QWidget;

namespace th {
class ProgramWindows;
struct WindowContext;
}

namespace th::screenshots {

// Walks the program's windows as a user would on one card folder: selects the
// card, opens its map, transfers its blocks (registering the instrument in the
// new-instrument dialog) and selects the instrument on the logbooks tab,
// saving a picture of each window on the way.
class WindowTour
{
public:
    WindowTour(WindowContext &context, ProgramWindows &windows, const QString &outputFolder);

    // False, with the reason on stderr, when a step could not be done.
    bool run(const QString &cardFolder);

private:
    bool selectCard(const QString &cardFolder);
    void showCardMap();
    bool transferWithRegistration();
    bool selectInstrument();
    bool save(QWidget &window, const QString &name);

    WindowContext &m_context;
    ProgramWindows &m_windows;
    QString m_outputFolder;
};

} // namespace th::screenshots
