/*
 * Attaches an image to the first free loop device with losetup -f --show, read-only when asked,
 * and keeps the device name losetup prints. A failed check or start leaves the device empty with a
 * skip reason, and the destructor detaches only a device that was attached.
 */
#include "LoopDevice.h"

#include "SystemTool.h"

#include <QStringList>

#include <unistd.h>

namespace th::test {

LoopDevice::LoopDevice(const QString &image, Access access)
{
    const QString losetup = findTool(QStringLiteral("losetup"));
    // Root is checked before losetup's presence, so "not root" is the reason given when both
    // apply.
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("not root: loop devices need root");
        return;
    }
    if (losetup.isEmpty()) {
        m_skipReason = QStringLiteral("no losetup");
        return;
    }
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("--show")};
    if (access == Access::ReadOnly)
        arguments << QStringLiteral("-r");
    QString output;
    if (runTool(losetup, arguments << image, &output) != 0) {
        m_skipReason = QStringLiteral("no free loop device: ") + output;
        return;
    }
    m_device = output;
}

LoopDevice::~LoopDevice()
{
    if (!m_device.isEmpty())
        runTool(findTool(QStringLiteral("losetup")), {QStringLiteral("-d"), m_device});
}

} // namespace th::test
