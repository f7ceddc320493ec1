#pragma once

#include <QString>
#include <QStringList>

namespace th {

// Adds to `found` the full path of every file in `folder` whose name matches
// `mask` (wildcards "*" and "?", case ignored). Entries come in the order the
// file system lists them; with `recursive` a subfolder is searched where it is
// met. The list is extended in one step at the end.
void findFiles(const QString &folder, const QString &mask, QStringList &found, bool recursive);

} // namespace th
