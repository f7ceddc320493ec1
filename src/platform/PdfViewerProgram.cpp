#include "platform/PdfViewerProgram.h"

#include <QFileInfo>

#include <array>

namespace th {

namespace {

struct NewWindowSwitch
{
    const char *program; // base name without ".exe", lower case
    const char *argument;
};

// Acrobat Reader and Foxit (run through Wine) take "/n" for a new instance.
constexpr std::array kNewWindowSwitches{
    NewWindowSwitch{"acrord32", "/n"},
    NewWindowSwitch{"acrobat", "/n"},
    NewWindowSwitch{"foxitphantom", "/n"},
    NewWindowSwitch{"foxitphantompdf", "/n"},
};

QString programKey(const QString &viewerPath)
{
    QString name = QFileInfo(viewerPath).fileName().toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name;
}

} // namespace

QStringList viewerArguments(const QString &viewerPath, const QString &pdfFile, bool newWindow)
{
    QStringList arguments;
    if (newWindow) {
        const QString key = programKey(viewerPath);
        for (const NewWindowSwitch &entry : kNewWindowSwitches) {
            if (key == QLatin1String(entry.program))
                arguments << QString::fromLatin1(entry.argument);
        }
    }
    // A full path cannot be mistaken for an option, whatever the folder is called.
    arguments << QFileInfo(pdfFile).absoluteFilePath();
    return arguments;
}

} // namespace th
