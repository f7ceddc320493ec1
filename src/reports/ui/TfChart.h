#pragma once

#include "analysis/PeriodRequest.h"
#include "analysis/PeriodStatistics.h"
#include "reports/ChartFrame.h"

#include <QDate>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace th {

class ChartSeries;
class ChartSidePanel;
class ChartView;
class UserDialogs;

// The chart window ("График"): the readings of a period in two panes that
// share the time axis, the sensor choice, "Весь период" and "Сохранить
// изображение…", the statistics and the excursions of the visible span beside
// the chart, and the reading under the pointer in the status line. One
// window, opened again on each request.
class TfChart : public QWidget
{
    Q_OBJECT

public:
    explicit TfChart(UserDialogs &dialogs, QWidget *parent = nullptr);
    ~TfChart() override;

    static constexpr QSize kDesignSize{1280, 820};

    // Reads the period, shows it whole and brings the window up. A file that
    // cannot be read shows its error and leaves the window as it was.
    bool open(const PeriodRequest &request);

    // Asks where to save the picture; an empty answer cancels. The file dialog unless replaced.
    std::function<QString()> askImagePath;

private:
    void buildControls();
    void sensorsChosen();
    void updateStatistics();
    void updateStatus();
    void saveImage();
    QString askImagePathInDialog();

    UserDialogs &m_dialogs;
    PeriodRequest m_request;
    std::unique_ptr<ChartSeries> m_series;
    // The statistics of the whole period, internal sensor first, shown while
    // the whole period is: counted once when the chart opens.
    std::array<PeriodStatistics, 2> m_periodStatistics;
    QTimer m_statisticsTimer;

    QLabel *m_title = nullptr;
    QButtonGroup *m_sensorChoice = nullptr;
    QPushButton *m_wholePeriod = nullptr;
    QPushButton *m_saveImage = nullptr;
    ChartView *m_view = nullptr;
    ChartSidePanel *m_sidePanel = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace th
