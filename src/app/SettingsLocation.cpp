/*
 * Chooses the settings file path and creates the fallback config folder when the executable's
 * folder is not writable.
 */
#include "app/SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace th {

QString settingsFilePath(const QString &overridePath)
{
    if (!overridePath.isEmpty())
        return QFileInfo(overridePath).absoluteFilePath();

    // completeBaseName drops only the last suffix of the executable's name before ".ini" is added.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QFileInfo folder(exe.absolutePath());
    if (folder.isDir() && folder.isWritable())
        return exe.absolutePath() + QLatin1Char('/') + exe.completeBaseName() + QStringLiteral(".ini");

    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The folder is made before the path is returned, so that the file can be written there later.
    QDir().mkpath(config + QStringLiteral("/thservice"));
    return config + QStringLiteral("/thservice/thservice.ini");
}

} // namespace th
