#pragma once

#include "common/TimeBase.h"

#include <QString>

namespace th {

// The last day with data of a database file. Normally the file's last 16
// bytes are the last record of the newest transfer copy. A transfer of only a
// few readings leaves its copy inside the zero bytes that the file grew by,
// so the file then ends in empty records: the search goes back over them to
// the last non-empty record. 0 when the file holds none (a new file).
DeviceMinute lastNonEmptyMinute(const QString &path);

} // namespace th
