/*
 * Ends the writing of one report: saves it, records its file, then offers it to the viewer when
 * one is set and can be started.
 */
#include "reports/FinishReport.h"

#include "common/UserDialogs.h"
#include "platform/PdfViewerSearch.h"
#include "reports/ReportDocument.h"
#include "reports/ViewerList.h"

namespace th {

QString finishReport(std::unique_ptr<ReportDocument> document, ReportOutput &output, bool newWindow,
                     UserDialogs &dialogs)
{
    // The name is taken before the document is moved into the save call.
    QString fileName = document->fileName();
    saveReportDocument(std::move(document));
    output.createdFiles.append(fileName);
    if (!output.viewers)
        return fileName;
    const QString problem = viewerStartProblem(output.viewerPath, qEnvironmentVariable("PATH"));
    if (problem.isEmpty()) {
        output.viewers->openDocument(output.viewerPath, fileName, newWindow);
        return fileName;
    }
    // Said once: the further documents of the same command are not offered to the viewer.
    output.viewers.reset();
    // The warning names the saved file, since it will not open for the user.
    dialogs.warning(viewerNotStartedText(output.viewerPath, problem)
                    + QStringLiteral(".\nОтчёт сохранён в файле %1").arg(fileName));
    return fileName;
}

} // namespace th
