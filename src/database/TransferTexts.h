#pragma once

#include "common/TimeBase.h"
#include "database/SkippedReadings.h"

#include <QList>
#include <QString>

// The texts a transfer shows: memo lines, questions and messages.
namespace th::transfertext {

QString blockStarted(int blockNumber);
QString blockWritten(const QString &numberString, DateTime blockStart, qint64 byteLength);
QString blockWrittenOk();
// How many readings of a block were left out of their slots and why; empty when none.
QString readingsSkipped(const SkippedReadings &skipped);
QString blankLine();
QString noBlockSelected();
QString registerQuestion(const QString &numberString);
bool isRegisterQuestion(const QString &text);
QString overwriteQuestion();
QString noNewBlocks();
QString runFinished();
QString runSummary(int count);
// The closing line of a run that could not read all blocks of the card.
QString runSummaryIncomplete(int count);
// Added to an error that stopped blocks before their database file was written and flushed.
QString blockNotWritten(const QList<int> &blockNumbers);
// Put before an error of marking blocks that are already in their database files.
QString blockNotMarked(const QList<int> &blockNumbers);
// Put before an error of flushing the card after the blocks' flags were written.
QString blockMarkNotConfirmed(const QList<int> &blockNumbers);

} // namespace th::transfertext
