#pragma once

#include "analysis/PeriodStatistics.h"

#include <QWidget>

#include <array>
#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace th {

// Beside the chart: the statistics of the visible span for each shown sensor,
// and the excursions out of range within it; choosing an excursion asks the
// chart to show it.
class ChartSidePanel : public QWidget
{
    Q_OBJECT

public:
    explicit ChartSidePanel(QWidget *parent = nullptr);

    // The statistics of the visible span, one entry per shown sensor.
    void showStatistics(MinuteSpan span, const std::vector<PeriodStatistics> &bySensor);

    QListWidget *excursionList() const { return m_excursions; }
    // The value text of a statistics row of a sensor (rows as chartTexts::statisticsRows gives them).
    QString statisticsValue(SensorSide side, int row) const;

signals:
    void excursionChosen(th::MinuteSpan span);

private:
    struct SensorBox
    {
        QGroupBox *box = nullptr;
        std::vector<QLabel *> values;
    };

    void showExcursions(const std::vector<PeriodStatistics> &bySensor);
    void choose(QListWidgetItem *item);

    QLabel *m_span = nullptr;
    std::array<SensorBox, 2> m_sensors;
    QLabel *m_excursionTitle = nullptr;
    QListWidget *m_excursions = nullptr;
    std::vector<Excursion> m_shownExcursions;
};

} // namespace th
