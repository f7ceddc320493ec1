/*
 * Test double of PreparationView that records instead of drawing: the memo lines, each rewrite of
 * a line, the info lines, the window and abort flags, and a count of written pieces that can call
 * back into the test.
 */
#pragma once

#include "card/PreparationView.h"

#include <QStringList>

#include <functional>

namespace th::test {

// Keeps what a preparation shows: the formatting memo, every rewrite of a
// line, the information lines and the window's state.
struct RecordingView : PreparationView
{
    void showFormatWindow() override { shown = true; }
    void closeFormatWindow() override { closed = true; }
    // Replaces the whole memo with this one line, dropping any earlier lines.
    void setFormatText(const QString &text) override { lines = QStringList{text}; }
    void clearFormatMemo() override { lines.clear(); }
    // Returns the new line's index, which the caller later passes to replaceFormatLine to rewrite
    // that same line in place.
    int appendFormatLine(const QString &line) override
    {
        lines << line;
        return int(lines.size() - 1);
    }
    // Each rewrite is also appended to progress, because lines keeps only the latest text of the
    // line.
    void replaceFormatLine(int index, const QString &line) override
    {
        lines[index] = line;
        progress << line;
    }
    void appendInfoLine(const QString &line) override { info << line; }
    void setAbortEnabled(bool enabled) override { abortEnabled = enabled; }
    // Counts pieces and hands the count to onPiece, so a test can act in the middle of a run, for
    // example by stopping the preparation.
    void pieceWritten() override
    {
        ++pieces;
        if (onPiece)
            onPiece(pieces);
    }
    void preparationEnded() override { ended = true; }

    QStringList lines;
    QStringList progress;
    QStringList info;
    bool shown = false;
    bool closed = false;
    bool abortEnabled = false;
    bool ended = false;
    int pieces = 0;
    std::function<void(int)> onPiece;
};

} // namespace th::test
