#pragma once

#include <QStringList>

namespace th {

class ViewerList;

// The end of a run: closes the viewers this run started when asked, then waits
// for their threads, at most 11 rounds of 100 ms with pending events run between
// them, and goes on even when some viewer is still open.
void closeViewersAtExit(ViewerList &viewers, bool closeViewers);

// Deletes the files this run wrote, in list order; missing or undeletable ones are passed over.
void deleteCreatedFiles(const QStringList &createdFiles);

} // namespace th
