#pragma once

#include <QString>

// The two helper files of a preparation, in the folder it runs in: "OK.txt"
// answers whatever the formatter asks, "log.txt" receives its output.
namespace th::tmp_files {

inline const QString kLogFile = QStringLiteral("log.txt");
inline const QString kAnswerFile = QStringLiteral("OK.txt");

// Both files anew, each holding the line "OK"; FileError when one cannot be written.
void createTmpFiles(const QString &folder);
// Deletes both where they exist.
void deleteTmpFiles(const QString &folder);

} // namespace th::tmp_files
