#include "platform/PdfViewerSearch.h"

#include <QDir>
#include <QFileInfo>

namespace th {

std::optional<QString> findPdfViewer(const QString &searchPath)
{
    const QStringList folders = searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &name : kPdfViewerNames) {
        for (const QString &folder : folders) {
            const QFileInfo candidate(QDir(folder).filePath(name));
            if (candidate.isFile() && candidate.isExecutable())
                return candidate.absoluteFilePath();
        }
    }
    return std::nullopt;
}

QString viewerChooserFolder(const QString &viewerPath, const QString &fallback)
{
    const qsizetype slash = viewerPath.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const QString folder = slash == 0 ? QStringLiteral("/") : viewerPath.left(slash);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return fallback;
}

} // namespace th
