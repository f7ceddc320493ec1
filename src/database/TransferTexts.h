#pragma once

#include "common/TimeBase.h"

#include <QString>

// The texts a transfer shows: memo lines, questions and messages.
namespace th::transfertext {

QString blockStarted(int blockNumber);
QString blockWritten(const QString &numberString, DateTime blockStart, qint64 byteLength);
QString blockWrittenOk();
QString blankLine();
QString noBlockSelected();
QString registerQuestion(const QString &numberString);
bool isRegisterQuestion(const QString &text);
QString overwriteQuestion();
QString noNewBlocks();
QString runFinished();
QString runSummary(int count);
// Added to an error that stopped a block before its database file was written.
QString blockNotWritten(int blockNumber);
// Put before an error of marking a block that is already in its database file.
QString blockNotMarked(int blockNumber);

} // namespace th::transfertext
