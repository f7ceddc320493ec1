#pragma once

#include <QString>

class QWidget;

namespace th {

// Asks where to write an export, offering CSV and Excel; a name typed
// without an extension gets the one of the chosen type. The format follows
// from the name (exportFormatOf). Empty when the user cancels.
QString askExportFile(QWidget *parent, const QString &suggestedPath);

} // namespace th
