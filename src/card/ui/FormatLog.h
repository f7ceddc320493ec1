#pragma once

#include <QString>

namespace th {

// The formatting window as a card preparation writes into it.
class FormatLog
{
public:
    virtual ~FormatLog() = default;

    // Shown without being modal, beside the main window.
    virtual void showLog() = 0;
    virtual void closeLog() = 0;
    // Replaces the text and repaints at once.
    virtual void setLogText(const QString &text) = 0;
    virtual void clearLog() = 0;
    // Appends a line; gives its index.
    virtual int appendLogLine(const QString &line) = 0;
    // Rewrites a line and repaints at once.
    virtual void replaceLogLine(int index, const QString &line) = 0;
};

} // namespace th
