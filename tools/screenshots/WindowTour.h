#pragma once

#include <QString>

class QWidget;

namespace th {
class TfMain;
}

namespace th::screenshots {

// Walks the program's windows as a user would on one card folder, with
// mouse clicks and keys: selects the card, opens its map and lists a block,
// transfers its blocks (typing the instrument's details into the
// new-instrument dialog) and selects the instrument on the logbooks tab,
// saving a picture of each window on the way.
class WindowTour
{
public:
    WindowTour(TfMain &main, const QString &outputFolder);

    // False, with the reason on stderr, when a step could not be done.
    bool run(const QString &cardFolder);

private:
    bool selectCard(const QString &cardFolder);
    bool showCardMap();
    bool transferWithRegistration();
    bool selectInstrument();
    bool save(QWidget &window, const QString &name);

    TfMain &m_main;
    QString m_outputFolder;
};

} // namespace th::screenshots
