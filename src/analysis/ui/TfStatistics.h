#pragma once

#include "analysis/MinuteSpan.h"
#include "analysis/PeriodRequest.h"
#include "card/RangeMask.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace th {

class RadioGroup;
class UserDialogs;

// The statistics of one instrument's sensor over a period: the summary, and
// the excursions and gaps as lists. The sensor can be switched in the window.
class TfStatistics : public QWidget
{
    Q_OBJECT

public:
    explicit TfStatistics(UserDialogs &dialogs, QWidget *parent = nullptr);

    static constexpr QSize kDesignSize{760, 600};

    // Computes the statistics of the request's period for the first sensor of
    // its choice and brings the window up. A file that cannot be read shows
    // its error and leaves the window hidden.
    bool open(const PeriodRequest &request);

    // Computes and shows the statistics. FileError when the file cannot be
    // read; the window then shows nothing.
    void showStatistics(const QString &dbFileName, const QString &instrument, SensorSide sensor,
                        const MinuteSpan &span);

    RadioGroup *rgStatSensor = nullptr;
    QPlainTextEdit *reSummary = nullptr;
    QTreeWidget *tvExcursions = nullptr;
    QTreeWidget *tvGaps = nullptr;
    QPushButton *bClose = nullptr;

private:
    void rgStatSensorClick();
    void fill(SensorSide sensor);
    void clearLists();

    UserDialogs &m_dialogs;
    QString m_dbFileName;
    QString m_instrument;
    MinuteSpan m_span;
};

} // namespace th
