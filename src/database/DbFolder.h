#pragma once

#include <QString>
#include <QStringList>

namespace th {

// The data folder: one database file per instrument, named after the
// instrument's number string with the suffix ".THD".
class DbFolder
{
public:
    explicit DbFolder(QString folder);

    const QString &folder() const { return m_folder; }

    // data folder + "/" + number string + ".THD". A number string that could
    // name a file outside the folder is refused with FileError.
    QString filePath(const QString &numberString) const;

    // Whether a number string names a file inside the folder: not empty, not
    // "." or "..", and without "/", "\" or control characters.
    static bool isSafeNumberString(const QString &numberString);

    // Whether the instrument has a database file in the folder. A number
    // string that cannot name a file there has none.
    bool hasFile(const QString &numberString) const;

    // The number strings of the database files in the folder, sorted by name
    // without regard to case, as the registry lists them. A missing folder
    // gives an empty list. Files still being created are not listed.
    QStringList instruments() const;

    // Removes the temporary files of creations that ended before their file
    // got its name (a crash or power cut, see DbFile::create); those that a
    // creation under way holds, here or on another computer, stay. Run when
    // the windows start and when the transfer command starts. Nothing is
    // reported: a left-over holds only a header that never got its name, or
    // is a second name of a file that did.
    void removeLeftovers() const;

private:
    QString m_folder;
};

} // namespace th
