#pragma once

#include <QString>
#include <QStringList>

namespace th {

// The structure view of a database file: its header fields, last write time
// and size, then every run of non-empty slots with the minute its slot stands
// for ("логическое"), the minute stored in it ("физическое") and its byte
// address. The file is only read.
class FileStructure
{
public:
    // Appends the view's lines to lines. On a failure (a file that cannot be
    // read, a header of fewer than nine lines) FileError is thrown and the
    // lines appended so far stay.
    static void showFileStruct(const QString &fileName, QStringList &lines);
    static QStringList showFileStruct(const QString &fileName);
};

} // namespace th
