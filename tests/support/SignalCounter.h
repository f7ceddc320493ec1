#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace th::test {

// Counts the emissions of one signal, and waits for one with the event loop
// running (so that signals from the bus are delivered meanwhile).
class SignalCounter
{
public:
    template <typename Sender, typename Signal>
    SignalCounter(const Sender *sender, Signal signal)
    {
        QObject::connect(sender, signal, &m_receiver, [this] {
            ++m_count;
            m_loop.quit();
        });
    }

    int count() const { return m_count; }
    void clear() { m_count = 0; }

    // True at once when an emission is counted; else runs the event loop until
    // one comes or the time is over.
    bool wait(int timeoutMs)
    {
        if (m_count == 0) {
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &m_loop, &QEventLoop::quit);
            timer.start(timeoutMs);
            m_loop.exec();
        }
        return m_count > 0;
    }

private:
    QObject m_receiver;
    QEventLoop m_loop;
    int m_count = 0;
};

} // namespace th::test
