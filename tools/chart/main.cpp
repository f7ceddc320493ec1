// Opens the chart window on a database file, for manual checks and for the
// user guide's picture:
//   thchart DB_FILE FIRST_DAY LAST_DAY [internal|external|both] [--picture PNG]
// Days are YYYY-MM-DD. With --picture the window is shown, the pointer put
// over the chart, the window saved as a PNG image and the program ends.
#include "common/ProgramLocale.h"
#include "common/UserDialogs.h"
#include "reports/ui/TfChart.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QTextStream>

namespace {

// Shows the program's messages in message boxes, or on stderr when a picture is made.
class ToolDialogs : public th::UserDialogs
{
public:
    explicit ToolDialogs(bool quiet)
        : m_quiet(quiet)
    {
    }
    void error(const QString &text) override { show(text); }
    void warning(const QString &text) override { show(text); }
    void information(const QString &text) override { show(text); }
    bool confirm(const QString &, th::ConfirmButtons, th::MessageIcon) override { return true; }

private:
    void show(const QString &text)
    {
        if (m_quiet)
            QTextStream(stderr) << text << Qt::endl;
        else
            QMessageBox::warning(nullptr, QStringLiteral("thchart"), text);
    }
    bool m_quiet;
};

int usage()
{
    QTextStream(stderr) << "usage: thchart DB_FILE FIRST_DAY LAST_DAY [internal|external|both] [--picture PNG]"
                        << Qt::endl;
    return 2;
}

// Lets the window lay itself out and paint before it is grabbed.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    th::applyProgramLocale();
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString picture;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--picture")); at >= 0) {
        if (at + 1 >= arguments.size())
            return usage();
        picture = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    if (arguments.size() < 3 || arguments.size() > 4)
        return usage();
    th::PeriodRequest request;
    request.dbFileName = arguments[0];
    request.instrument = QFileInfo(arguments[0]).completeBaseName();
    request.firstDay = QDate::fromString(arguments[1], Qt::ISODate);
    request.lastDay = QDate::fromString(arguments[2], Qt::ISODate);
    const QString sensor = arguments.value(3, QStringLiteral("internal"));
    if (!request.firstDay.isValid() || !request.lastDay.isValid())
        return usage();
    if (sensor == QLatin1String("external"))
        request.sensors = th::SensorChoice::External;
    else if (sensor == QLatin1String("both"))
        request.sensors = th::SensorChoice::Both;
    else if (sensor != QLatin1String("internal"))
        return usage();

    ToolDialogs dialogs(!picture.isEmpty());
    th::TfChart window(dialogs);
    if (!window.open(request))
        return 1;
    if (picture.isEmpty())
        return QApplication::exec();

    settle();
    // The pointer over the chart, two thirds across, so the status line and the cursor show a reading.
    QWidget *view = window.findChild<QWidget *>(QStringLiteral("chartView"));
    const QPointF at(QPoint(view->width() * 2 / 3, view->height() / 3));
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    settle();
    if (!window.grab().save(picture)) {
        QTextStream(stderr) << "cannot write " << picture << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << picture << Qt::endl;
    return 0;
}
