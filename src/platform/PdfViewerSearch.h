#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace th {

// PDF viewers looked for on a first start, in order of preference.
inline const QStringList kPdfViewerNames = {
    QStringLiteral("evince"),  QStringLiteral("okular"), QStringLiteral("atril"),   QStringLiteral("qpdfview"),
    QStringLiteral("xreader"), QStringLiteral("mupdf"),  QStringLiteral("zathura"),
};

// Full path of the first known viewer found as an executable file in the
// folders of `searchPath` (a PATH-like list separated by ":"); empty entries
// are skipped so that the current folder is never searched.
std::optional<QString> findPdfViewer(const QString &searchPath);

// Why the viewer program cannot be started, as a short Russian text; empty
// when it can: a path must lead to an executable file, a bare name must be
// found so on `searchPath`.
QString viewerStartProblem(const QString &viewerPath, const QString &searchPath);

// The message for a viewer program that cannot be started, naming it.
QString viewerNotStartedText(const QString &viewerPath, const QString &problem);

// Folder in which the viewer file chooser starts: the folder of `viewerPath`
// when it exists, else `fallback`.
QString viewerChooserFolder(const QString &viewerPath, const QString &fallback);

} // namespace th
