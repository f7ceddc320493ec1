/*
 * A top-level window that shows a period's statistics: a read-only summary text, tables of
 * excursions and gaps, and a sensor switch. open and showStatistics store the database file,
 * instrument and span, set the switch without firing its signal, and call fill. fill computes the
 * chosen sensor's statistics and renders them through statisticsText. Switching sensors refills
 * from the stored file and span, and both paths run inside guarded with the window's dialogs.
 */
#include "analysis/ui/TfStatistics.h"

#include "analysis/PeriodStatistics.h"
#include "analysis/StatisticsText.h"
#include "widgets/HandlerGuard.h"
#include "widgets/NamedWidgets.h"
#include "widgets/RadioGroup.h"
#include "widgets/WaitCursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace th {

namespace {

// Indices of the radio items, in the order of the labels "Внутренний" and "Внешний".
constexpr int kInternalItem = 0;
constexpr int kExternalItem = 1;
// The summary's height is one line more than this count, set below.
constexpr int kSummaryLines = 8;

QTreeWidget *listView(const char *name, const QStringList &headings)
{
    auto *view = named<QTreeWidget>(name);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setHeaderLabels(headings);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return view;
}

void addRow(QTreeWidget *view, const QStringList &cells)
{
    // The tree takes ownership of the new item, and clear() deletes it.
    view->addTopLevelItem(new QTreeWidgetItem(cells));
}

} // namespace

// Qt::Window makes the widget a separate window even though it has a parent.
TfStatistics::TfStatistics(UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("fStatistics"));
    setWindowTitle(QStringLiteral("Статистика"));
    resize(kDesignSize);

    reSummary = named<QPlainTextEdit>("reSummary");
    reSummary->setReadOnly(true);
    reSummary->setLineWrapMode(QPlainTextEdit::NoWrap);
    reSummary->setFixedHeight(reSummary->fontMetrics().lineSpacing() * (kSummaryLines + 1));
    tvExcursions = listView("tvExcursions", statisticsText::excursionHeadings());
    tvGaps = listView("tvGaps", statisticsText::gapHeadings());
    rgStatSensor =
        new RadioGroup(QStringLiteral("Выбрать датчик"), {QStringLiteral("Внутренний"), QStringLiteral("Внешний")});
    rgStatSensor->setObjectName(QStringLiteral("rgStatSensor"));
    bClose = named<QPushButton>("bClose", QStringLiteral("Закрыть"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(rgStatSensor);
    bottom->addStretch();
    bottom->addWidget(bClose, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(reSummary);
    layout->addWidget(new QLabel(QStringLiteral("Выходы за диапазон")));
    layout->addWidget(tvExcursions, 2);
    layout->addWidget(new QLabel(QStringLiteral("Пропуски в записи")));
    layout->addWidget(tvGaps, 1);
    layout->addLayout(bottom);

    connect(rgStatSensor, &RadioGroup::itemIndexChanged, this,
            [this] { guarded(m_dialogs, [this] { rgStatSensorClick(); }); });
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

void TfStatistics::showStatistics(const QString &dbFileName, const QString &instrument, SensorSide sensor,
                                  const MinuteSpan &span)
{
    m_dbFileName = dbFileName;
    m_instrument = instrument;
    m_span = span;
    {
        // Blocks the switch's signal so setting the index does not fire a second fill.
        const QSignalBlocker quiet(rgStatSensor);
        rgStatSensor->setItemIndex(sensor == SensorSide::Internal ? kInternalItem : kExternalItem);
    }
    fill(sensor);
}

bool TfStatistics::open(const PeriodRequest &request)
{
    const bool shown = guarded(m_dialogs, [&] {
        // For a choice of both sensors, sidesOf puts the internal one first, so the window opens
        // on it.
        showStatistics(request.dbFileName, request.instrument, sidesOf(request.sensors).front(),
                       MinuteSpan::ofDays(request.firstDay, request.lastDay));
    });
    // When computing fails, the window stays hidden and the caller gets false.
    if (!shown)
        return false;
    show();
    raise();
    activateWindow();
    return true;
}

void TfStatistics::rgStatSensorClick()
{
    // Before any period is set there is no file to read, so a click does nothing.
    if (!m_dbFileName.isEmpty())
        fill(rgStatSensor->itemIndex() == kExternalItem ? SensorSide::External : SensorSide::Internal);
}

void TfStatistics::fill(SensorSide sensor)
{
    // Cleared before computing, so if computeStatistics throws, the previous sensor's figures are
    // not left beside the new choice.
    clearLists();
    const WaitCursor wait;
    const PeriodStatistics statistics = computeStatistics(m_dbFileName, sensor, m_span);
    reSummary->setPlainText(statisticsText::summary(statistics, m_instrument).join(QLatin1Char('\n')));
    for (const Excursion &e : statistics.excursions)
        addRow(tvExcursions, statisticsText::excursionCells(e));
    for (const Gap &g : statistics.gaps)
        addRow(tvGaps, statisticsText::gapCells(g));
}

void TfStatistics::clearLists()
{
    reSummary->clear();
    tvExcursions->clear();
    tvGaps->clear();
}

} // namespace th
