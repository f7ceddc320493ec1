/*
 * Sets the default QLocale to the system one, or Russian (Russia) when the system's language is C.
 */
#include "common/ProgramLocale.h"

#include <QLocale>

namespace th {

void applyProgramLocale()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    else
        QLocale::setDefault(system);
}

} // namespace th
