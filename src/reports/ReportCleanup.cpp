/*
 * Shuts a run down: optionally closes the viewers it started, waits a bounded time for their
 * threads, and deletes the files it wrote.
 */
#include "reports/ReportCleanup.h"

#include "reports/ViewerList.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

namespace th {

namespace {

constexpr int kReleaseRounds = 11;
constexpr int kReleasePauseMs = 100;

} // namespace

void closeViewersAtExit(ViewerList &viewers, bool closeViewers)
{
    if (closeViewers)
        viewers.closeAllViewers();
    // Ends early once the list no longer exists; otherwise it gives up after about 1.1 s.
    for (int round = 0; round < kReleaseRounds && viewers.exists(); ++round) {
        viewers.releaseViewers();
        QThread::msleep(kReleasePauseMs);
        QCoreApplication::processEvents();
    }
}

void deleteCreatedFiles(const QStringList &createdFiles)
{
    // The result of each removal is ignored.
    for (const QString &fileName : createdFiles)
        QFile::remove(fileName);
}

} // namespace th
