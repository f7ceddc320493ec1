#include "reports/TARThread.h"

#include "platform/PdfViewerProgram.h"
#include "reports/ViewerList.h"

namespace th {

TARThread::TARThread(QString arPath, QString pdfFile, bool newWindow)
    : fARPath(std::move(arPath))
    , fPdfFile(std::move(pdfFile))
    , fNewWindow(newWindow)
{
}

std::shared_ptr<TARThread> TARThread::create(std::shared_ptr<ViewerList> list, const QString &arPath,
                                             const QString &pdfFile, bool newWindow)
{
    std::shared_ptr<TARThread> viewer(new TARThread(arPath, pdfFile, newWindow));
    list->ensureList();
    // The thread keeps its object and the list alive while it waits, even when
    // their owners let go of them first.
    viewer->m_thread = std::thread([self = viewer, list = std::move(list)] { self->Execute(list); });
    return viewer;
}

TARThread::~TARThread()
{
    if (!m_thread.joinable())
        return;
    // The last owner may be the thread itself, as it returns; otherwise the thread
    // is done or about to be, and joining it is quick.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void TARThread::Execute(const std::shared_ptr<ViewerList> &list)
{
    if (m_process.start(fARPath, viewerArguments(fARPath, fPdfFile, fNewWindow))) {
        list->add(shared_from_this());
        m_process.waitForEnd();
    }
    done.store(true);
}

void TARThread::stopAR()
{
    m_process.terminate();
}

} // namespace th
