#pragma once

#include "analysis/PeriodRequest.h"

#include <QtGlobal>

#include <optional>

class QWidget;

namespace th {

class UserDialogs;

// Asks where to write the readings of the request's period and writes them
// (CSV or Excel by the name's extension, the sensors of the request's
// choice), showing the progress, then says where they went. A file that
// cannot be read or written shows its error. The number of rows written;
// nothing when the user cancelled or the export failed.
std::optional<qint64> exportPeriod(QWidget *parent, UserDialogs &dialogs, const PeriodRequest &request);

// The name the question suggests, in the user's home folder: the
// instrument's number and the period's days.
QString suggestedExportPath(const PeriodRequest &request);

} // namespace th
