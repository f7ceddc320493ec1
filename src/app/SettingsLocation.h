#pragma once

#include <QString>

namespace th {

// The settings file: the given override, else "<executable>.ini" beside the
// executable when that folder is writable, else $XDG_CONFIG_HOME/thservice/thservice.ini.
QString settingsFilePath(const QString &overridePath = {});

// Section that holds every value of the program.
inline const QString kSettingsSection = QStringLiteral("General");

} // namespace th
