/*
 * Keeps the viewer threads in one list behind a mutex; the list is created on the first add and
 * dropped whole by releaseViewers once every viewer reports done, while viewers() hands out copies
 * so callers walk them without the lock.
 */
#include "reports/ViewerList.h"

#include "reports/TARThread.h"

#include <algorithm>

namespace th {

std::shared_ptr<TARThread> ViewerList::openDocument(const QString &arPath, const QString &pdfFile, bool newWindow)
{
    // shared_from_this lets the new thread hold the list alive, so a ViewerList must itself be
    // owned by a shared_ptr for this call to work.
    return TARThread::create(shared_from_this(), arPath, pdfFile, newWindow);
}

void ViewerList::ensureList()
{
    const std::lock_guard lock(m_mutex);
    if (!m_list)
        m_list.emplace();
}

void ViewerList::add(std::shared_ptr<TARThread> viewer)
{
    const std::lock_guard lock(m_mutex);
    if (!m_list)
        m_list.emplace();
    m_list->push_back(std::move(viewer));
}

void ViewerList::closeAllViewers()
{
    // viewers() returns a copy, so each viewer is stopped without the list's lock held; viewers
    // added during the walk are not reached.
    for (const std::shared_ptr<TARThread> &viewer : viewers()) {
        if (!viewer->isDone())
            viewer->stopAR();
    }
}

void ViewerList::releaseViewers()
{
    std::vector<std::shared_ptr<TARThread>> released;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_list)
            return;
        const bool allDone = std::all_of(m_list->begin(), m_list->end(),
                                         [](const std::shared_ptr<TARThread> &v) { return v->isDone(); });
        // One viewer still running keeps the whole list, so none is released early.
        if (!allDone)
            return;
        released = std::move(*m_list);
        m_list.reset();
    }
    // The threads are joined here, outside the lock.
}

bool ViewerList::exists() const
{
    const std::lock_guard lock(m_mutex);
    return m_list.has_value();
}

std::vector<std::shared_ptr<TARThread>> ViewerList::viewers() const
{
    const std::lock_guard lock(m_mutex);
    return m_list ? *m_list : std::vector<std::shared_ptr<TARThread>>();
}

} // namespace th
