/*
 * Builds the detailed table window, which fills a LineTableView with the rows DetailedTable
 * produces for one day of a database file. Rows arrive in batches through a callback that appends
 * them and pumps the event loop, so the close and day buttons keep working during a build.
 * abortNow ends the running pass, and m_building with m_rebuildRequested turns a request made
 * meanwhile into one more pass. Day changes go through setTableDay, which moves the picker without
 * triggering its handler and emits dayChanged; the day buttons step through the days with data,
 * read once per file.
 */
#include "database/ui/TfDetailedTable.h"
#include "app/Settings.h"
#include "widgets/GuardedSlot.h"

#include "widgets/HandlerGuard.h"
#include "widgets/LineTableView.h"
#include "widgets/NamedWidgets.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowGeometry.h"
#include "common/TimeBase.h"
#include "database/DetailedTable.h"

#include <QApplication>
#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace th {

namespace {

constexpr int kTableFontPoints = 10;

// Headings over the table columns, in column order.
const QStringList kColumnHeadings = {
    QStringLiteral("Дата/Время"), QStringLiteral("Rh внеш,%"),  QStringLiteral("T внеш, С"),
    QStringLiteral("Rh внутр,%"), QStringLiteral("T внутр, C"), QStringLiteral("Контроль"),
};

} // namespace

TfDetailedTable::TfDetailedTable(const WindowServices &services)
    : m_services(services)
    , m_dialogs(services.dialogs)
{
    setObjectName(QStringLiteral("fDetailedTable"));
    setWindowTitle(QStringLiteral("Детальная таблица"));
    resize(kDesignSize);
    buildControls();
    guarded(m_dialogs, [this] { FormCreate(); });
}

TfDetailedTable::~TfDetailedTable()
{
    guarded(m_dialogs, [this] { FormDestroy(); });
}

void TfDetailedTable::buildControls()
{
    prevDay = named<QPushButton>("prevDay");
    prevDay->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    showDateDT = namedDatePicker("showDateDT");
    nextDay = named<QPushButton>("nextDay");
    nextDay->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    bClose = named<QPushButton>("bClose", QStringLiteral("Закрыть"));
    connectGuarded(bClose, &QPushButton::clicked, this, m_dialogs, &TfDetailedTable::bCloseClick);
    connectGuarded(prevDay, &QPushButton::clicked, this, m_dialogs, &TfDetailedTable::prevDayClick);
    connectGuarded(nextDay, &QPushButton::clicked, this, m_dialogs, &TfDetailedTable::nextDayClick);
    // Dates typed or picked by the user rebuild through showDateDTOnChange; setTableDay blocks
    // this signal so that a day set from code is not built twice.
    connectGuarded(showDateDT, &QDateEdit::dateChanged, this, m_dialogs, &TfDetailedTable::showDateDTOnChange);

    auto *topPanel = new QHBoxLayout;
    topPanel->addWidget(prevDay);
    topPanel->addWidget(showDateDT);
    topPanel->addWidget(nextDay);
    topPanel->addStretch(1);
    topPanel->addWidget(bClose);

    // One column per heading; the headings move with their columns.
    re = new LineTableView(kColumnHeadings);
    re->setObjectName(QStringLiteral("re"));
    re->setFont(QFont(QStringLiteral("Arial"), kTableFontPoints));

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(topPanel);
    layout->addWidget(re, 1);
}

void TfDetailedTable::buildTable()
{
    if (m_building) {
        // Called from the events a running build lets through: stop it and go again.
        m_rebuildRequested = true;
        abortNow = true;
        return;
    }
    m_building = true;
    // Clears both flags however the loop ends, an exception from buildOnce included, so a later
    // call is not taken for a nested one.
    const auto done = qScopeGuard([this] {
        m_building = false;
        m_rebuildRequested = false;
    });
    // A nested call sets m_rebuildRequested and aborts the current pass; the loop then builds
    // again with the day the picker shows by then.
    do {
        m_rebuildRequested = false;
        buildOnce();
    } while (m_rebuildRequested);
}

void TfDetailedTable::buildOnce()
{
    // Cleared before each pass so that the abort which ended the previous pass does not stop this
    // one.
    abortNow = false;
    const WaitCursor wait;
    // With no selected instrument, fileName keeps the file of the last build, and that file is
    // built again.
    if (!m_selectedFile.isEmpty())
        fileName = m_selectedFile;
    const QDate day = showDateDT->date();
    // The table and the line count restart together, so that appendLines can turn positions within
    // a batch into table row numbers.
    re->clear();
    m_lineCount = 0;
    const DetailedTable table(fileName, m_services.settings.flag(Setting::ExcelFormat));
    table.buildTable(
        day,
        [this](const TableLines &batch) {
            appendLines(batch);
            // Lets "Закрыть" and the day buttons through between batches.
            QCoreApplication::processEvents();
        },
        &abortNow);
}

void TfDetailedTable::appendLines(const TableLines &lines)
{
    QList<LineTableModel::Line> rows;
    rows.reserve(lines.size());
    int lastOutside = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        rows.append({lines[i].text, DetailedTable::cells(lines[i].text)});
        if (lines[i].outOfRange)
            lastOutside = m_lineCount + static_cast<int>(i);
    }
    re->append(rows);
    m_lineCount += static_cast<int>(lines.size());
    // Every selection replaces the one before: only the last one stays.
    if (lastOutside >= 0)
        re->selectLine(lastOutside);
}

void TfDetailedTable::moveDay(bool forward)
{
    // Without a selected instrument the day stays as it is and that day is only rebuilt.
    if (!m_selectedFile.isEmpty()) {
        // The days are read again only when the selected file differs from the file they were read
        // from.
        if (m_selectedFile != m_daysFile) {
            m_days = TableDays::ofFile(m_selectedFile);
            m_daysFile = m_selectedFile;
        }
        const QDate day = showDateDT->date();
        setTableDay(forward ? m_days.nextDay(day) : m_days.previousDay(day));
    }
    buildTable();
}

void TfDetailedTable::prevDayClick()
{
    moveDay(false);
}

void TfDetailedTable::nextDayClick()
{
    moveDay(true);
}

void TfDetailedTable::showDateDTOnChange()
{
    // Emitted before the build, so the main window's picker follows at once rather than after a
    // possibly long build.
    emit dayChanged(showDateDT->date());
    buildTable();
}

void TfDetailedTable::openDay(const QString &dbFileName, const QDate &day)
{
    m_selectedFile = dbFileName;
    show();
    raise();
    activateWindow();
    // setTableDay keeps the picker's handler from building, so the buildTable below builds the day
    // once.
    setTableDay(day);
    buildTable();
}

void TfDetailedTable::setSelectedFile(const QString &dbFileName)
{
    m_selectedFile = dbFileName;
}

void TfDetailedTable::stopBuild()
{
    // Unlike bCloseClick it leaves m_rebuildRequested set, so a rebuild already asked for still
    // runs after this pass stops.
    abortNow = true;
}

void TfDetailedTable::bCloseClick()
{
    abortNow = true;
    // Dropping the pending rebuild ends the build loop after this pass instead of starting again
    // on a closed window.
    m_rebuildRequested = false;
    close();
}

void TfDetailedTable::setTableDay(const QDate &day)
{
    // The caller builds the day; the picker's change handler must not build it again.
    {
        const QSignalBlocker blocker(showDateDT);
        showDateDT->setDate(day);
    }
    emit dayChanged(day);
}

void TfDetailedTable::FormCreate()
{
    restoreStoredGeometry(*this, m_services.settings, StoredSize::Taken);
}

void TfDetailedTable::FormDestroy()
{
    storeGeometry(*this, m_services.settings);
}

} // namespace th
