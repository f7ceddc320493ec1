#pragma once

#include <QString>
#include <QStringList>

namespace th::test {

// Full path of a system tool, also from the sbin folders; empty when missing.
QString findTool(const QString &name);

// Runs a program from an argument list (no shell); its exit code, or -1 when
// it did not run or hung. Output and errors go to `output` when given.
int runTool(const QString &program, const QStringList &arguments, QString *output = nullptr);

} // namespace th::test
