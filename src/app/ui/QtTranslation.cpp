/*
 * Loads Qt's Russian base translation from Qt's translations folder and installs it; a failed load
 * returns false without installing.
 */
#include "app/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace th {

bool installQtTranslation(QTranslator &translator)
{
    if (!translator.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

} // namespace th
