#include "reports/FinishReport.h"

#include "reports/ReportDocument.h"
#include "reports/ViewerList.h"

namespace th {

QString finishReport(std::unique_ptr<ReportDocument> document, ReportOutput &output, bool newWindow)
{
    const QString fileName = document->fileName();
    saveReportDocument(std::move(document));
    output.createdFiles.append(fileName);
    if (output.viewers)
        output.viewers->openDocument(output.viewerPath, fileName, newWindow);
    return fileName;
}

} // namespace th
