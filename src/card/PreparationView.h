#pragma once

#include <QString>
#include <QStringList>

namespace th {

// What a card preparation shows: the formatting window with its memo, the
// main window's information memo and stop button, and the card tab after the end.
class PreparationView
{
public:
    virtual ~PreparationView() = default;

    // The formatting window is shown without being modal.
    virtual void showFormatWindow() = 0;
    virtual void closeFormatWindow() = 0;
    // Replaces the memo's text and repaints it at once.
    virtual void setFormatText(const QString &text) = 0;
    virtual void clearFormatMemo() = 0;
    // Appends a line; its index in the memo.
    virtual int appendFormatLine(const QString &line) = 0;
    // Rewrites a line and repaints the memo at once.
    virtual void replaceFormatLine(int index, const QString &line) = 0;

    // The main window's information memo.
    virtual void appendInfoLine(const QString &line) = 0;
    virtual void setAbortEnabled(bool enabled) = 0;
    // After each piece of the data file: the window lets pending events run here.
    virtual void pieceWritten() = 0;
    // The preparation has ended with its data file written (completed or
    // stopped): rebuild the drive list and turn the card's buttons off.
    virtual void preparationEnded() = 0;
};

} // namespace th
