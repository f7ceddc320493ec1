#pragma once

#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace th {

class TARThread;

// The viewers this run started, in the order they started. It exists from the
// first viewer started until releaseViewers() frees it. Viewer threads add
// themselves and the window's thread walks it, each under the one lock. Held by
// shared_ptr: a thread whose viewer is still open keeps it alive.
class ViewerList : public std::enable_shared_from_this<ViewerList>
{
public:
    // Opens the document in the viewer program on a thread of its own.
    std::shared_ptr<TARThread> openDocument(const QString &arPath, const QString &pdfFile, bool newWindow);

    // Ends every listed viewer that is still open; nothing when there is no list.
    void closeAllViewers();

    // When every listed viewer has ended, frees their threads and the list.
    void releaseViewers();

    bool exists() const;
    std::vector<std::shared_ptr<TARThread>> viewers() const;

private:
    friend class TARThread;
    void ensureList();
    void add(std::shared_ptr<TARThread> viewer);

    mutable std::mutex m_mutex;
    std::optional<std::vector<std::shared_ptr<TARThread>>> m_list;
};

} // namespace th
