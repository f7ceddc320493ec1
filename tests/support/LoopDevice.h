#pragma once

#include <QString>

namespace th::test {

// An image file attached to a free loop device, detached on destruction.
// Loop devices are shared with other tests: "losetup -f --show" takes a free
// one and names it. Needs root; skipReason() says why it is not attached.
class LoopDevice
{
public:
    enum class Access { ReadWrite, ReadOnly };

    LoopDevice(const QString &image, Access access);
    ~LoopDevice();
    LoopDevice(const LoopDevice &) = delete;
    LoopDevice &operator=(const LoopDevice &) = delete;

    const QString &device() const { return m_device; }
    const QString &skipReason() const { return m_skipReason; }

private:
    QString m_device;
    QString m_skipReason;
};

} // namespace th::test
