#pragma once

#include <QString>
#include <QStringList>

namespace th::test {

// Full path of a system tool, also from the sbin folders; empty when missing.
QString findTool(const QString &name);

// Runs a program from an argument list (no shell); its exit code, or -1 when
// it did not run or hung. Output and errors go to `output` when given.
int runTool(const QString &program, const QStringList &arguments, QString *output = nullptr);

// Makes a zero-filled disk image of imageBytes at imagePath, and the empty
// folder mountPoint to mount it on; false when either cannot be made.
bool createImageAndMountPoint(const QString &imagePath, qint64 imageBytes, const QString &mountPoint);

// Unmounts mountPoint, trying again for a while (a fuse daemon or a closing
// file may hold it a moment longer), lazily as the last resort; true when gone.
bool unmountPatiently(const QString &mountPoint);

} // namespace th::test
