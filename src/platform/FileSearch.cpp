/*
 * Finds files whose whole name matches a wildcard mask, ignoring case, by walking folders with
 * QDirIterator. A subfolder is searched recursively at the point where the walk meets it. Matches
 * are gathered into a local list and appended to the caller's list in one step.
 */
#include "platform/FileSearch.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace th {

namespace {

void collect(const QString &folder, const QRegularExpression &pattern, QStringList &out,
             bool recursive)
{
    // No sorting: entries keep the order in which the file system gives them.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden
                                | QDir::System);
    // Hidden and System are included, so names starting with a dot and special entries are checked
    // as well.
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            // Folders reached through a symbolic link are not entered, which keeps a link pointing
            // back up the tree from looping.
            if (recursive && !info.isSymLink())
                collect(info.filePath(), pattern, out, recursive);
        } else if (pattern.match(info.fileName()).hasMatch()) {
            out << info.absoluteFilePath();
        }
    }
}

} // namespace

void findFiles(const QString &folder, const QString &mask, QStringList &found, bool recursive)
{
    // The conversion leaves the expression unanchored, and ^ and $ are added around it, so "*.txt"
    // matches "a.TXT" but not "a.txt.bak".
    const QRegularExpression pattern(
        QRegularExpression::wildcardToRegularExpression(mask, QRegularExpression::UnanchoredWildcardConversion)
            .prepend(QLatin1Char('^'))
            .append(QLatin1Char('$')),
        QRegularExpression::CaseInsensitiveOption);
    QStringList batch;
    collect(folder, pattern, batch, recursive);
    found << batch;
}

} // namespace th
