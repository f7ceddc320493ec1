#pragma once

#include <QStringList>

#include <memory>

namespace th {

class ViewerList;

// What the reports of a run leave behind: every file written, and the viewers
// started to show them. The main window clears both up at exit.
struct ReportFiles
{
    QStringList createdFiles;
    std::shared_ptr<ViewerList> viewers;
};

} // namespace th
