/*
 * Finds a PDF viewer on a PATH-like folder list and tells whether a chosen viewer can be started,
 * with short Russian texts for the user. Both searches split the list on ":", drop empty entries
 * and accept only an executable regular file.
 */
#include "platform/PdfViewerSearch.h"

#include <QDir>
#include <QFileInfo>

namespace th {

std::optional<QString> findPdfViewer(const QString &searchPath)
{
    const QStringList folders = searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Names form the outer loop, so preference beats folder order: with "/usr/local/bin:/usr/bin",
    // okular in the first folder loses to evince in the second.
    for (const QString &name : kPdfViewerNames) {
        for (const QString &folder : folders) {
            const QFileInfo candidate(QDir(folder).filePath(name));
            if (candidate.isFile() && candidate.isExecutable())
                return candidate.absoluteFilePath();
        }
    }
    return std::nullopt;
}

QString viewerStartProblem(const QString &viewerPath, const QString &searchPath)
{
    if (viewerPath.trimmed().isEmpty())
        return QStringLiteral("программа не задана");
    // A name without a slash is looked up only in the search folders, never relative to the
    // working folder.
    if (!viewerPath.contains(QLatin1Char('/'))) {
        for (const QString &folder : searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            const QFileInfo candidate(QDir(folder).filePath(viewerPath));
            if (candidate.isFile() && candidate.isExecutable())
                return {};
        }
        return QStringLiteral("программа не найдена");
    }
    const QFileInfo program(viewerPath);
    if (!program.exists())
        return QStringLiteral("файл не найден");
    if (!program.isFile() || !program.isExecutable())
        return QStringLiteral("файл не является исполняемой программой");
    return {};
}

QString viewerNotStartedText(const QString &viewerPath, const QString &problem)
{
    return QStringLiteral("Не удалось запустить программу просмотра pdf-файлов \"%1\": %2").arg(viewerPath, problem);
}

QString viewerChooserFolder(const QString &viewerPath, const QString &fallback)
{
    const qsizetype slash = viewerPath.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        // A slash at index 0, as in "/okular", means the root folder, since left(0) would give an
        // empty string.
        QString folder = slash == 0 ? QStringLiteral("/") : viewerPath.left(slash);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return fallback;
}

} // namespace th
