/*
 * Builds the chart window: a title, sensor radio buttons, buttons for the whole period and for
 * saving a picture, a ChartView beside a ChartSidePanel in a splitter, and a status line. open
 * loads the series, hands it to the view and stores the whole-period statistics of both sensors.
 * Each later span change restarts a single-shot timer whose timeout recounts the side panel,
 * reusing the stored figures while the whole period is shown. Cursor changes rewrite the status
 * line and a chosen excursion moves the view; askImagePath is a replaceable function that defaults
 * to the file dialog.
 */
#include "reports/ui/TfChart.h"

#include "analysis/ChartSeries.h"
#include "reports/ChartImage.h"
#include "reports/ChartTexts.h"
#include "reports/ui/ChartSidePanel.h"
#include "reports/ui/ChartView.h"
#include "widgets/HandlerGuard.h"
#include "widgets/WaitCursor.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace th {

namespace {

// Figures are counted again once the chart has rested this long after a move.
constexpr int kStatisticsDelayMs = 40;
constexpr int kChartStretch = 4;

const QString kHint = QStringLiteral("Колесо мыши — масштаб, перетаскивание — сдвиг, правая кнопка — выделить "
                                     "участок, двойной щелчок — весь период");

// Index into m_periodStatistics: Internal is 0, any other side 1.
std::size_t sideIndex(SensorSide side)
{
    return side == SensorSide::Internal ? 0 : 1;
}

} // namespace

TfChart::TfChart(UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("fChart"));
    setWindowTitle(QStringLiteral("График"));
    resize(kDesignSize);
    // Held as a std::function member so that another path chooser can take the dialog's place.
    askImagePath = [this] { return askImagePathInDialog(); };
    // Restarted on each span change, so a run of wheel notches or drag moves less than 40 ms apart
    // leads to one recount.
    m_statisticsTimer.setSingleShot(true);
    m_statisticsTimer.setInterval(kStatisticsDelayMs);
    connect(&m_statisticsTimer, &QTimer::timeout, this, [this] { updateStatistics(); });
    buildControls();
}

TfChart::~TfChart() = default;

void TfChart::buildControls()
{
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("lChartTitle"));

    auto *sensorBox = new QGroupBox(QStringLiteral("Датчик"));
    auto *sensorRow = new QHBoxLayout(sensorBox);
    m_sensorChoice = new QButtonGroup(this);
    // Button ids 0, 1 and 2 are cast to and from SensorChoice, so this order must match that
    // type's values.
    const std::pair<const char *, QString> sensors[] = {{"rbInternal", QStringLiteral("Внутренний")},
                                                        {"rbExternal", QStringLiteral("Внешний")},
                                                        {"rbBoth", QStringLiteral("Оба")}};
    for (int id = 0; id < 3; ++id) {
        auto *button = new QRadioButton(sensors[id].second);
        button->setObjectName(QString::fromLatin1(sensors[id].first));
        m_sensorChoice->addButton(button, id);
        sensorRow->addWidget(button);
    }
    // idToggled also fires for the button being turned off; acting only on the checked one makes a
    // switch run sensorsChosen once.
    connect(m_sensorChoice, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            sensorsChosen();
    });

    m_wholePeriod = new QPushButton(QStringLiteral("Весь период"));
    m_wholePeriod->setObjectName(QStringLiteral("bWholePeriod"));
    m_saveImage = new QPushButton(QStringLiteral("Сохранить изображение…"));
    m_saveImage->setObjectName(QStringLiteral("bSaveImage"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_title, 1);
    top->addWidget(sensorBox);
    top->addWidget(m_wholePeriod);
    top->addWidget(m_saveImage);

    m_view = new ChartView;
    m_sidePanel = new ChartSidePanel;
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_view);
    splitter->addWidget(m_sidePanel);
    splitter->setStretchFactor(0, kChartStretch);
    splitter->setStretchFactor(1, 1);
    splitter->setCollapsible(0, false);

    m_status = new QLabel(kHint);
    m_status->setObjectName(QStringLiteral("lStatus"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);

    connect(m_wholePeriod, &QPushButton::clicked, m_view, &ChartView::showWholePeriod);
    connect(m_saveImage, &QPushButton::clicked, this, [this] { guarded(m_dialogs, [this] { saveImage(); }); });
    connect(m_view, &ChartView::visibleSpanChanged, this, [this] { m_statisticsTimer.start(); });
    connect(m_view, &ChartView::cursorChanged, this, &TfChart::updateStatus);
    connect(m_sidePanel, &ChartSidePanel::excursionChosen, m_view, &ChartView::showSpan);
}

bool TfChart::open(const PeriodRequest &request)
{
    // The series is loaded into a local first, so a failed load leaves the shown series, request
    // and figures as they were.
    std::unique_ptr<ChartSeries> series;
    const bool read = guarded(m_dialogs, [&] {
        const WaitCursor wait;
        series = std::make_unique<ChartSeries>(
            ChartSeries::load(request.dbFileName, MinuteSpan::ofDays(request.firstDay, request.lastDay)));
    });
    if (!read)
        return false;
    m_request = request;
    // The view gets the new pointer before m_series takes ownership and frees the old series, so
    // the view never points at a freed one.
    m_view->setSeries(series.get());
    m_series = std::move(series);
    for (SensorSide side : {SensorSide::Internal, SensorSide::External})
        m_periodStatistics[sideIndex(side)] = computeStatistics(m_series->readings(), side, m_series->period());

    m_title->setText(QStringLiteral("%1, %2 – %3")
                         .arg(request.instrument, shortDateText(request.firstDay), shortDateText(request.lastDay)));
    {
        // Signals are blocked while the button is set, and sensorsChosen is called directly below,
        // so it runs once even when the checked button does not change.
        const QSignalBlocker quiet(m_sensorChoice);
        m_sensorChoice->button(static_cast<int>(request.sensors))->setChecked(true);
    }
    sensorsChosen();
    m_status->setText(kHint);
    show();
    raise();
    activateWindow();
    m_view->setFocus();
    return true;
}

void TfChart::sensorsChosen()
{
    m_view->setSensors(static_cast<SensorChoice>(m_sensorChoice->checkedId()));
    // The recount happens at once rather than through the timer, because the sensors changed but
    // the span did not, so no visibleSpanChanged arrives.
    updateStatistics();
    updateStatus();
}

void TfChart::updateStatistics()
{
    m_statisticsTimer.stop();
    if (!m_series)
        return;
    const MinuteSpan span = m_view->visibleSpan();
    std::vector<PeriodStatistics> figures;
    for (SensorSide side : sidesOf(m_view->sensors())) {
        // When the whole period is shown, the figures stored by open are reused instead of being
        // counted again.
        figures.push_back(span == m_series->period() ? m_periodStatistics[sideIndex(side)]
                                                     : computeStatistics(m_series->readings(), side, span));
    }
    m_sidePanel->showStatistics(span, figures);
}

void TfChart::updateStatus()
{
    const std::optional<DeviceMinute> minute = m_view->cursorMinute();
    // With no series, or no minute under the pointer, the hint is shown.
    if (!m_series || !minute) {
        m_status->setText(kHint);
        return;
    }
    m_status->setText(chartTexts::cursorStatus(m_series->readings(), *minute, m_view->sensors()));
}

void TfChart::saveImage()
{
    if (!m_series)
        return;
    const QString path = askImagePath();
    if (path.isEmpty())
        return;
    saveChartImage(path, *m_view->renderer(), m_view->pictureFrame(), m_view->size());
}

QString TfChart::askImagePathInDialog()
{
    const QString png = QStringLiteral("Изображение PNG (*.png)");
    const QString pdf = QStringLiteral("Документ PDF (*.pdf)");
    QString filter = png;
    const QString suggested = QDir::current().filePath(
        QStringLiteral("%1_%2.png").arg(m_request.instrument, m_request.firstDay.toString(QStringLiteral("yyyyMMdd"))));
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить изображение"), suggested,
                                                png + QStringLiteral(";;") + pdf, &filter);
    // A name with no extension that chartImageFormat recognises gets the extension of the chosen
    // filter, .png unless the PDF filter was chosen.
    if (!path.isEmpty() && !chartImageFormat(path))
        path += filter == pdf ? QStringLiteral(".pdf") : QStringLiteral(".png");
    return path;
}

} // namespace th
