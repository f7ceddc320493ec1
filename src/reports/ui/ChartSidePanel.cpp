/*
 * Builds a side panel with a span label, two sensor group boxes and an excursion list; the boxes'
 * value labels are made once, one per row that statisticsRows gives for an empty PeriodStatistics.
 * showStatistics fills the boxes of the sensors it is given, hides the others and rebuilds the
 * list. m_shownExcursions is kept in the same order as the list's rows, so the row of a clicked
 * item picks its excursion, and choosing one emits the span that viewAround gives for it.
 */
#include "reports/ui/ChartSidePanel.h"

#include "reports/ChartNavigation.h"
#include "reports/ChartTexts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace th {

namespace {

constexpr int kPanelWidth = 300;

// Every side other than Internal shares box 1, and the constructor, showStatistics and
// statisticsValue all index through this one mapping.
std::size_t boxOf(SensorSide side)
{
    return side == SensorSide::Internal ? 0 : 1;
}

} // namespace

ChartSidePanel::ChartSidePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chartSidePanel"));
    setMinimumWidth(kPanelWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_span = new QLabel;
    m_span->setObjectName(QStringLiteral("lVisibleSpan"));
    m_span->setWordWrap(true);
    layout->addWidget(m_span);

    for (SensorSide side : {SensorSide::Internal, SensorSide::External}) {
        SensorBox &sensor = m_sensors[boxOf(side)];
        sensor.box = new QGroupBox(chartTexts::sensorName(side));
        auto *form = new QFormLayout;
        // The labels come from an empty PeriodStatistics, so later texts line up only while
        // statisticsRows gives the same rows in the same order for any statistics.
        for (const chartTexts::StatisticsRow &row : chartTexts::statisticsRows(PeriodStatistics{})) {
            auto *value = new QLabel;
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            form->addRow(row.label, value);
            sensor.values.push_back(value);
        }
        sensor.box->setLayout(form);
        Q_ASSERT(sensor.values.size() == chartTexts::statisticsRows(PeriodStatistics{}).size());
        layout->addWidget(sensor.box);
    }

    m_excursionTitle = new QLabel;
    layout->addWidget(m_excursionTitle);
    m_excursions = new QListWidget;
    m_excursions->setObjectName(QStringLiteral("lbExcursions"));
    // Long lines wrap within the panel rather than scroll sideways.
    m_excursions->setWordWrap(true);
    m_excursions->setResizeMode(QListView::Adjust);
    m_excursions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_excursions, 1);
    connect(m_excursions, &QListWidget::itemClicked, this, &ChartSidePanel::choose);
    connect(m_excursions, &QListWidget::itemActivated, this, &ChartSidePanel::choose);
}

void ChartSidePanel::showStatistics(MinuteSpan span, const std::vector<PeriodStatistics> &bySensor)
{
    m_span->setText(QStringLiteral("Видимый участок: ") + chartTexts::spanText(span));
    // All boxes are hidden first so a sensor missing from bySensor disappears; its labels keep
    // their old texts until it is shown again.
    for (SensorBox &sensor : m_sensors)
        sensor.box->hide();
    for (const PeriodStatistics &statistics : bySensor) {
        SensorBox &sensor = m_sensors[boxOf(statistics.sensor)];
        const std::vector<chartTexts::StatisticsRow> rows = chartTexts::statisticsRows(statistics);
        // Rows beyond the labels built in the constructor are dropped rather than indexed out of
        // range.
        for (std::size_t r = 0; r < rows.size() && r < sensor.values.size(); ++r)
            sensor.values[r]->setText(rows[r].value);
        sensor.box->show();
    }
    showExcursions(bySensor);
}

void ChartSidePanel::showExcursions(const std::vector<PeriodStatistics> &bySensor)
{
    struct Shown
    {
        Excursion excursion;
        SensorSide sensor;
    };
    std::vector<Shown> shown;
    for (const PeriodStatistics &statistics : bySensor) {
        for (const Excursion &e : statistics.excursions)
            shown.push_back({e, statistics.sensor});
    }
    // Sorting by first minute with stable_sort keeps excursions that start together in the order
    // bySensor lists them.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Shown &a, const Shown &b) { return a.excursion.first < b.excursion.first; });
    // Both are cleared and refilled together so that entry n here is always row n of the list.
    m_shownExcursions.clear();
    m_excursions->clear();
    m_excursionTitle->setText(QStringLiteral("Выходы за норму: %1").arg(shown.size()));
    for (const Shown &s : shown) {
        m_shownExcursions.push_back(s.excursion);
        m_excursions->addItem(chartTexts::excursionText(s.excursion, s.sensor));
    }
}

QString ChartSidePanel::statisticsValue(SensorSide side, int row) const
{
    const SensorBox &sensor = m_sensors[boxOf(side)];
    return row >= 0 && static_cast<std::size_t>(row) < sensor.values.size()
               ? sensor.values[static_cast<std::size_t>(row)]->text()
               : QString();
}

void ChartSidePanel::choose(QListWidgetItem *item)
{
    // row() gives -1 for an item not in the list; the bounds check turns that, or any mismatch,
    // into no action.
    const int row = m_excursions->row(item);
    if (row < 0 || static_cast<std::size_t>(row) >= m_shownExcursions.size())
        return;
    emit excursionChosen(th::viewAround(m_shownExcursions[static_cast<std::size_t>(row)]));
}

} // namespace th
