#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace th {

class ReportDocument;
class UserDialogs;
class ViewerList;

// Where finished reports go: the list of files written in this run, owned by the
// main window, and the viewers that show them.
struct ReportOutput
{
    QStringList &createdFiles;
    std::shared_ptr<ViewerList> viewers;
    QString viewerPath;
};

// Saves the document, records its file in createdFiles and opens it in a viewer
// (a new window when asked). A file that cannot be written raises FileError before
// anything is recorded or opened. A viewer program that cannot be started is
// told through dialogs, with the file written, and is not tried again for this
// output. Returns the file name.
QString finishReport(std::unique_ptr<ReportDocument> document, ReportOutput &output, bool newWindow,
                     UserDialogs &dialogs);

} // namespace th
