/*
 * Maps instrument number strings to file paths inside the data folder, and lists or clears what
 * the folder holds. isSafeNumberString guards every path that filePath builds, so no number string
 * can name a file outside the folder. hasFile and instruments test it first, so they skip unsafe
 * names instead of throwing. removeLeftovers picks out the temporary files of creations by name
 * pattern and deletes each one whose Writers lock it can take at once.
 */
#include "database/DbFolder.h"

#include "common/Errors.h"
#include "common/PrintableText.h"
#include "database/DbFileLayout.h"
#include "database/DbFileLock.h"
#include "database/PosixFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace th {

DbFolder::DbFolder(QString folder)
    : m_folder(std::move(folder))
{
}

bool DbFolder::isSafeNumberString(const QString &numberString)
{
    if (numberString.isEmpty() || numberString == QLatin1String(".") || numberString == QLatin1String(".."))
        return false;
    return std::none_of(numberString.cbegin(), numberString.cend(), [](QChar c) {
        // Both "/" and "\" are refused because either can separate folders on some platform;
        // control characters are refused as well.
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
    });
}

QString DbFolder::filePath(const QString &numberString) const
{
    if (!isSafeNumberString(numberString)) {
        throw FileError(QStringLiteral("Номер ТермоГигрометра \"%1\" не может быть именем файла базы данных: "
                                       "имя не должно быть пустым, \".\" или \"..\" и не должно содержать "
                                       "символов \"/\", \"\\\" и управляющих символов")
                            .arg(printableText(numberString)));
    }
    return m_folder + QLatin1Char('/') + numberString + QLatin1String(dbfile::kFileSuffix);
}

bool DbFolder::hasFile(const QString &numberString) const
{
    // The safety test runs first so that filePath is never reached with an unsafe string; such a
    // string simply gives false.
    return isSafeNumberString(numberString) && QFileInfo(filePath(numberString)).isFile();
}

QStringList DbFolder::instruments() const
{
    const QString suffix = QLatin1String(dbfile::kFileSuffix);
    const QStringList names = QDir(m_folder).entryList({QLatin1Char('*') + suffix},
                                                       QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::NoSort);
    QStringList numbers;
    for (const QString &name : names) {
        // Each name is tested again for the exact, case-sensitive suffix, so for example "a.thd"
        // is skipped.
        if (!name.endsWith(suffix, Qt::CaseSensitive))
            continue;
        // Drops the four suffix characters: "0123.THD" gives "0123".
        const QString number = name.chopped(suffix.size());
        // Only names that lead back to their file: the list must open what it shows.
        if (isSafeNumberString(number) && QFileInfo(filePath(number)).isFile())
            numbers.append(number);
    }
    // Names are ordered case-insensitively, and a tie is broken by code units so the order is
    // always the same; "AB" and "ab" fold equal, and "AB" comes first because 'A' is below 'a'.
    std::sort(numbers.begin(), numbers.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return numbers;
}

void DbFolder::removeLeftovers() const
{
    const QString pattern = QLatin1Char('*') + QLatin1String(dbfile::kFileSuffix) + QLatin1String(dbfile::kNewFileMark)
                            + QString(dbfile::kNewFileMarkLetters, QLatin1Char('?'));
    const QDir dir(m_folder);
    const QStringList names =
        dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::CaseSensitive, QDir::NoSort);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        try {
            const PosixFile file(path, PosixFile::Mode::ReadWrite);
            // A wait of zero makes one attempt. If a creation under way holds Writers, FileError
            // is thrown and the file is kept; otherwise the lock stays held while the file is
            // removed.
            const DbFileLock unused = DbFileLock::forWriting(file, std::chrono::milliseconds(0));
            PosixFile::removeQuietly(path);
        } catch (const FileError &) {
            // Held by a creation under way, or gone meanwhile. (A creation
            // whose new name goes in the instant before it takes its lock
            // fails with a message and can be repeated.)
        }
    }
}

} // namespace th
