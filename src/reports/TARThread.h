#pragma once

#include "platform/ViewerProcess.h"

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace th {

class ViewerList;

// One started PDF viewer: a thread that starts the viewer program on a document
// and waits until it ends. A viewer that started adds its thread to the viewer
// list; one that could not be started ends the thread quietly.
class TARThread : public std::enable_shared_from_this<TARThread>
{
public:
    // Stores the viewer path, the document and the new-window flag, makes sure the
    // list exists and starts the thread at once.
    static std::shared_ptr<TARThread> create(std::shared_ptr<ViewerList> list, const QString &arPath,
                                             const QString &pdfFile, bool newWindow);
    ~TARThread();
    TARThread(const TARThread &) = delete;
    TARThread &operator=(const TARThread &) = delete;

    // Ends the viewer at once; no effect on a viewer that has already ended.
    void stopAR();

    // The viewer has ended (or never started) and the thread has nothing left to do.
    bool isDone() const { return done.load(); }

    const QString &arPath() const { return fARPath; }
    const QString &pdfFile() const { return fPdfFile; }

private:
    TARThread(QString arPath, QString pdfFile, bool newWindow);
    void Execute(const std::shared_ptr<ViewerList> &list);

    const QString fARPath;
    const QString fPdfFile;
    const bool fNewWindow;
    ViewerProcess m_process;
    std::atomic<bool> done{false};
    std::thread m_thread;
};

} // namespace th
