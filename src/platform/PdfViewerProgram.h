#pragma once

#include <QString>
#include <QStringList>

namespace th {

// The arguments that open a document in the viewer program: the document's full path alone,
// or after the viewer's new-window switch when a new window is asked for and the
// viewer has such a switch. The other viewers open a window per start anyway.
QStringList viewerArguments(const QString &viewerPath, const QString &pdfFile, bool newWindow);

} // namespace th
