#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace th::test {

// The files of a folder tree, by their paths relative to it (folders end in
// "/"), as the crash tests compare them: a database file's last write time
// stands for when a transfer ran, so it is left out of comparisons.
class FolderState
{
public:
    static FolderState read(const QString &root);
    // Makes root hold exactly these files and folders.
    void writeTo(const QString &root) const;

    // What differs from another state, one line a path; empty when equal.
    QStringList differencesFrom(const FolderState &other) const;

    QMap<QString, QByteArray> files;
};

} // namespace th::test
