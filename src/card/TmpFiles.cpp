/*
 * Creates and removes a preparation's two helper files in the given folder. createTmpFiles writes
 * both through writeOkLine.
 */
#include "card/TmpFiles.h"

#include "common/Errors.h"

#include <QDir>
#include <QFile>

namespace th::tmp_files {

namespace {

void writeOkLine(const QString &path)
{
    QFile file(path);
    // The four bytes are "OK" with a CR LF ending; a short write or a failed flush throws, just as
    // a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("OK\r\n") != 4 || !file.flush())
        throw FileError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(path, file.errorString()));
}

} // namespace

void createTmpFiles(const QString &folder)
{
    writeOkLine(QDir(folder).filePath(kLogFile));
    writeOkLine(QDir(folder).filePath(kAnswerFile));
}

void deleteTmpFiles(const QString &folder)
{
    // The results of QFile::remove are ignored, so a missing file is not an error.
    QFile::remove(QDir(folder).filePath(kLogFile));
    QFile::remove(QDir(folder).filePath(kAnswerFile));
}

} // namespace th::tmp_files
