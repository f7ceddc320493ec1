/*
 * Builds the logbooks tab: the registered instruments' numbers on the left and, on the right, the
 * selected instrument's details, display options, a report period and reports for one day. Picking
 * an instrument reads its database file through InstrumentRegistry, fills in the details and
 * dates, and enables the report buttons. m_selectedDBFileName is the state that the report
 * handlers, selection() and addReportButton check; an empty name means no instrument is selected.
 * Report buttons build a ReportRequest and run Logbook or Graphs inside finishReports, which
 * remembers a viewer that failed to start.
 */
#include "database/ui/LogbooksTab.h"

#include "analysis/DueInstruments.h"
#include "app/Settings.h"
#include "common/Clock.h"
#include "common/UserDialogs.h"
#include "database/DbFileDamage.h"
#include "database/DbFolder.h"
#include "database/InstrumentRegistry.h"
#include "database/ui/ReportFiles.h"
#include "reports/FinishReport.h"
#include "reports/Graphs.h"
#include "reports/Logbook.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportRequest.h"
#include "reports/ViewerList.h"
#include "widgets/GuardedSlot.h"
#include "widgets/NamedWidgets.h"
#include "widgets/RadioGroup.h"
#include "widgets/SettingsBinding.h"

#include <QCheckBox>
#include <QColor>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <initializer_list>

namespace th {

namespace {

// The instrument list's marks of the next check: passed, or within the warning days.
const QColor kPastDueColour{Qt::red};
// Used for items whose check is due soon; past-due items use kPastDueColour.
const QColor kDueSoonColour{0xff, 0x8c, 0x00};

constexpr int kInstrumentListWidth = 220;
// Upper limit of the last-days box.
constexpr int kLastDaysMax = 1000;
constexpr int kStartPageMax = 99999;
const QDate kFirstReportDay{2019, 1, 1};
// Shown by askForInstrument when an action needs an instrument and none is selected.
const QString kNoInstrumentSelected = QStringLiteral("Выберите ТермоГигрометр в списке \"Номер ТермоГигрометра\"");

QLabel *label(const QString &text)
{
    return new QLabel(text);
}

// A row of widgets and texts, left-aligned.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    // The trailing stretch keeps the widgets to the left, and it must stay the last item, because
    // addReportButton inserts buttons before it.
    layout->addStretch(1);
    return layout;
}

} // namespace

LogbooksTab::LogbooksTab(const WindowServices &services, ReportFiles &files, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_files(files)
{
    setObjectName(QStringLiteral("tsReports"));
    // The widgets must exist first, because the bindings and handlers below attach to them.
    buildControls();
    Settings &settings = services.settings;
    bindText(eTHLocation, settings, Setting::THLocation);
    bindText(eCompany, settings, Setting::Company);
    bindText(eRespPerson, settings, Setting::RespPerson);
    bindIndex(rgSensor, settings, Setting::Sensor);
    bindFlag(cbHumOn, settings, Setting::HumidityShown);
    bindFlag(cbManyWindows, settings, Setting::ManyWindows);
    bindInteger(seLastDays, settings, Setting::LastDays);
    bindInteger(seStartPageNum, settings, Setting::StartPageNumber);
    loadDates();
    connectHandlers();
    // clearTHData runs after the handlers are connected. The tab therefore starts with no
    // instrument and with the report buttons and bStoreModifications disabled, even though
    // clearing the edits enables the store button on the way.
    clearTHData();
}

void LogbooksTab::buildControls()
{
    ListBox2 = named<QListWidget>("ListBox2");
    // The viewport's filter records the current row at each mouse press, for the itemClicked
    // handler in connectHandlers.
    ListBox2->viewport()->installEventFilter(this);
    bRefreshTHList = named<QPushButton>("bRefreshTHList", QStringLiteral("Обновить список"));
    auto *instrumentBox = new QWidget;
    auto *instruments = new QVBoxLayout(instrumentBox);
    instruments->setContentsMargins(0, 0, 0, 0);
    instruments->addWidget(label(QStringLiteral("Номер ТермоГигрометра")));
    instruments->addWidget(ListBox2, 1);
    instruments->addWidget(bRefreshTHList);
    instrumentBox->setFixedWidth(kInstrumentListWidth);

    eTHLocation = named<QLineEdit>("eTHLocation");
    eCompany = named<QLineEdit>("eCompany");
    eRespPerson = named<QLineEdit>("eRespPerson");
    bStoreModifications = named<QPushButton>("bStoreModifications", QStringLiteral("Запомнить изменения"));
    bShowDBFStructure = named<QPushButton>("bShowDBFStructure", QStringLiteral("Просмотреть структуру файла"));
    // The structure button is built and connected but stays hidden, so its handler runs only if
    // something else shows the button.
    bShowDBFStructure->hide();
    lCheck = named<QLabel>("lCheck");
    lSensorList = named<QLabel>("lSensorList");
    dbDataFrom = named<QLabel>("dbDataFrom");
    dbDataTo = named<QLabel>("dbDataTo");

    auto *details = new QGridLayout;
    details->addWidget(label(QStringLiteral("Месторасположение ТермоГигрометра")), 0, 0);
    details->addWidget(eTHLocation, 0, 1);
    details->addWidget(label(QStringLiteral("Название организации")), 1, 0);
    details->addWidget(eCompany, 1, 1);
    details->addWidget(label(QStringLiteral("Ответственное лицо")), 2, 0);
    details->addWidget(eRespPerson, 2, 1);
    details->addLayout(row({bStoreModifications, bShowDBFStructure}), 3, 1);
    details->addLayout(row({label(QStringLiteral("Следущая поверка:")), lCheck}), 4, 0);
    details->addLayout(row({label(QStringLiteral("Датчики")), lSensorList}), 4, 1);
    // The row with the data range spans both grid columns.
    details->addLayout(row({label(QStringLiteral("Данные с:")), dbDataFrom, label(QStringLiteral("по:")), dbDataTo}), 5,
                       0, 1, 2);
    details->setColumnStretch(1, 1);

    rgSensor = named<RadioGroup>("rgSensor", QStringLiteral("Выбрать датчик"),
                                 QStringList{QStringLiteral("Внутренний"), QStringLiteral("Внешний")});
    cbHumOn = named<QCheckBox>("cbHumOn", QStringLiteral("Отображать влажность"));
    cbManyWindows = named<QCheckBox>("cbManyWindows", QStringLiteral("Представлять в разных окнах"));
    bClosePdfBrowsers = named<QPushButton>("bClosePdfBrowsers", QStringLiteral("Закрыть графики"));
    auto *viewOptions = new QVBoxLayout;
    viewOptions->addWidget(cbHumOn);
    viewOptions->addWidget(cbManyWindows);
    viewOptions->addWidget(bClosePdfBrowsers, 0, Qt::AlignLeft);
    viewOptions->addStretch(1);
    auto *options = new QHBoxLayout;
    options->addWidget(rgSensor);
    options->addLayout(viewOptions, 1);

    dtpFirstDay = namedDatePicker("dtpFirstDay");
    dtpLastDay = namedDatePicker("dtpLastDay");
    bTakeLastDays = named<QPushButton>("bTakeLastDays", QStringLiteral("Взять"));
    seLastDays = namedSpinEdit("seLastDays", 1, kLastDaysMax, 7);
    // 0 leaves the page number blank, to be written in by hand.
    seStartPageNum = namedSpinEdit("seStartPageNum", 0, kStartPageMax, 1);
    bShowLogBook = named<QPushButton>("bShowLogBook", QStringLiteral("Журнал регистрации"));
    bGraphForMAnyDays = named<QPushButton>("bGraphForMAnyDays", QStringLiteral("График"));
    auto *period = new QGroupBox;
    auto *periodLayout = new QVBoxLayout(period);
    periodLayout->addLayout(
        row({label(QStringLiteral("Просмотр с ")), dtpFirstDay, label(QStringLiteral("по")), dtpLastDay}));
    periodLayout->addLayout(
        row({bTakeLastDays, label(QStringLiteral("последние")), seLastDays, label(QStringLiteral("дней"))}));
    periodLayout->addLayout(row({label(QStringLiteral("Начиная со страницы")), seStartPageNum}));
    // m_reportRow is kept so that addReportButton can put more buttons into this row.
    m_reportRow = row({bShowLogBook, bGraphForMAnyDays});
    periodLayout->addLayout(m_reportRow);

    dpGraphDate = namedDatePicker("dpGraphDate");
    bGraph = named<QPushButton>("bGraph", QStringLiteral("График"));
    detTableDate = namedDatePicker("detTableDate");
    bTable = named<QPushButton>("bTable", QStringLiteral("Детальная таблица"));
    auto *day = new QGroupBox;
    auto *dayLayout = new QGridLayout(day);
    dayLayout->addWidget(label(QStringLiteral("Построить")), 0, 0);
    dayLayout->addWidget(bGraph, 0, 1);
    dayLayout->addWidget(label(QStringLiteral("на дату")), 0, 2);
    dayLayout->addWidget(dpGraphDate, 0, 3);
    dayLayout->addWidget(label(QStringLiteral("Построить")), 1, 0);
    dayLayout->addWidget(bTable, 1, 1);
    dayLayout->addWidget(label(QStringLiteral("на дату")), 1, 2);
    dayLayout->addWidget(detTableDate, 1, 3);
    dayLayout->setColumnStretch(4, 1);
    // These buttons are enabled together only while an instrument is selected, and addReportButton
    // adds more to the list.
    m_reportButtons = {bShowLogBook, bGraph, bTable, bGraphForMAnyDays};

    auto *right = new QVBoxLayout;
    right->addLayout(details);
    right->addLayout(options);
    right->addWidget(period);
    right->addWidget(day);
    right->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(instrumentBox);
    layout->addLayout(right, 1);
}

void LogbooksTab::connectHandlers()
{
    UserDialogs &dialogs = m_services.dialogs;
    // The selection follows the current instrument however it moves.
    connectGuarded(ListBox2, &QListWidget::itemSelectionChanged, this, dialogs, &LogbooksTab::ListBox2Click);
    // Clicking the row that is already current changes no selection, so itemSelectionChanged stays
    // silent and the click reloads it here. A click that moves to another row finds a different
    // m_rowAtPress, which keeps ListBox2Click from running twice.
    connect(ListBox2, &QListWidget::itemClicked, this, [this, &dialogs](QListWidgetItem *item) {
        if (ListBox2->row(item) == m_rowAtPress)
            guarded(dialogs, [this] { ListBox2Click(); });
    });
    connectGuarded(bRefreshTHList, &QPushButton::clicked, this, dialogs, &LogbooksTab::bRefreshTHListClick);
    // Editing any of the three texts enables bStoreModifications.
    for (QLineEdit *edit : {eTHLocation, eCompany, eRespPerson})
        connectGuarded(edit, &QLineEdit::textChanged, this, dialogs, &LogbooksTab::eTHLocationChange);
    connectGuarded(bStoreModifications, &QPushButton::clicked, this, dialogs, &LogbooksTab::bStoreModificationsClick);
    connectGuarded(bShowDBFStructure, &QPushButton::clicked, this, dialogs, &LogbooksTab::bBrowseFileStructureClick);
    connectGuarded(bClosePdfBrowsers, &QPushButton::clicked, this, dialogs, &LogbooksTab::bClosePdfBrowsersClick);
    connectGuarded(bTakeLastDays, &QPushButton::clicked, this, dialogs, &LogbooksTab::bTakeLastDaysClick);
    connectGuarded(bShowLogBook, &QPushButton::clicked, this, dialogs, &LogbooksTab::bShowLogBookClick);
    connectGuarded(bGraphForMAnyDays, &QPushButton::clicked, this, dialogs, &LogbooksTab::bGraphForMAnyDaysClick);
    connectGuarded(bGraph, &QPushButton::clicked, this, dialogs, &LogbooksTab::bGraphClick);
    connectGuarded(bTable, &QPushButton::clicked, this, dialogs, &LogbooksTab::bTableClick);
    // Sensor, humidity and the three date changes re-emit selectionChanged. detTableDate is not
    // among them, since selection() carries no table date.
    connect(rgSensor, &RadioGroup::itemIndexChanged, this, &LogbooksTab::selectionChanged);
    connect(cbHumOn, &QCheckBox::toggled, this, &LogbooksTab::selectionChanged);
    for (QDateEdit *picker : {dtpFirstDay, dtpLastDay, dpGraphDate})
        connect(picker, &QDateEdit::dateChanged, this, &LogbooksTab::selectionChanged);
}

bool LogbooksTab::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the viewport handles the press, so currentRow is still the row that
    // was current before the click. The event is passed on, not consumed.
    if (watched == ListBox2->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowAtPress = ListBox2->currentRow();
    return QWidget::eventFilter(watched, event);
}

void LogbooksTab::loadDates()
{
    const Settings &settings = m_services.settings;
    const QDate today = m_services.clock.now().date();
    const std::optional<int> graphDay = settings.dayNumber(Setting::GraphDate);
    // Settings hold day numbers, which dateOfDayNumber turns back into dates.
    dpGraphDate->setDate(graphDay ? dateOfDayNumber(*graphDay) : today);
    // The period's first day is not restored. It starts at kFirstReportDay and is replaced once an
    // instrument is chosen.
    dtpFirstDay->setDate(kFirstReportDay);
    // "LastDate" falls back on "GraphDate" when the file has none.
    const std::optional<int> lastDay = settings.isStored(Setting::LastDate) ? settings.dayNumber(Setting::LastDate)
                                                                            : graphDay;
    // For example, with GraphDate stored and LastDate absent, both pickers get GraphDate's day;
    // with neither stored, both show today.
    dtpLastDay->setDate(lastDay ? dateOfDayNumber(*lastDay) : today);
    // A date picker shows today until an instrument's days are known.
    detTableDate->setDate(today);
}

void LogbooksTab::storeDates()
{
    Settings &settings = m_services.settings;
    // Dates are stored as day numbers, the form loadDates reads back.
    settings.setDayNumber(Setting::GraphDate, dayNumber(dpGraphDate->date()));
    settings.setDayNumber(Setting::FirstDate, dayNumber(dtpFirstDay->date()));
    settings.setDayNumber(Setting::LastDate, dayNumber(dtpLastDay->date()));
}

ReportSelection LogbooksTab::selection() const
{
    ReportSelection s;
    // The number is filled in only while an instrument file is selected and the list has a current
    // item; otherwise it stays empty.
    if (!m_selectedDBFileName.isEmpty() && ListBox2->currentItem())
        s.number = ListBox2->currentItem()->text();
    s.dbFileName = m_selectedDBFileName;
    // Index 0 of rgSensor is the internal sensor.
    s.internalSensor = rgSensor->itemIndex() == 0;
    s.humidityShown = cbHumOn->isChecked();
    s.firstDay = dtpFirstDay->date();
    s.lastDay = dtpLastDay->date();
    s.graphDay = dpGraphDate->date();
    return s;
}

void LogbooksTab::addReportButton(QAbstractButton *button)
{
    // count() - 1 places the button after the existing buttons and before the row's trailing
    // stretch.
    m_reportRow->insertWidget(m_reportRow->count() - 1, button);
    // The new button follows the same rule as the others: it is enabled only while an instrument
    // is selected.
    button->setEnabled(!m_selectedDBFileName.isEmpty());
    m_reportButtons.append(button);
}

void LogbooksTab::enableBrowsingButtons(bool enabled)
{
    for (QAbstractButton *button : std::as_const(m_reportButtons))
        button->setEnabled(enabled);
}

void LogbooksTab::clearTHData()
{
    // Clearing the edits can fire textChanged, which enables bStoreModifications, so the button is
    // disabled again afterwards.
    m_selectedDBFileName.clear();
    eTHLocation->clear();
    eCompany->clear();
    eRespPerson->clear();
    enableBrowsingButtons(false);
    bStoreModifications->setEnabled(false);
    // The empty file name tells listeners that no instrument is selected.
    emit selectedFileChanged(QString());
    emit selectionChanged();
}

void LogbooksTab::bRefreshTHListClick()
{
    // The list's rows are filled from m_deviceFiles in the same order, and displayTHData depends
    // on that when it looks up a file by the row's index.
    m_deviceFiles = InstrumentRegistry::buildTHList(m_services.settings.text(Setting::DataDir));
    {
        // Signals are blocked while the list is rebuilt, so clearing and refilling it does not run
        // ListBox2Click. clearTHData below then resets the tab once.
        const QSignalBlocker quiet(ListBox2);
        ListBox2->clear();
        ListBox2->addItems(m_deviceFiles);
        markDueChecks();
        // Afterwards no row is current or selected, so nothing is shown until the user picks an
        // instrument.
        ListBox2->setCurrentRow(-1);
        ListBox2->clearSelection();
    }
    clearTHData();
}

void LogbooksTab::markDueChecks()
{
    const DueInstruments instruments =
        dueInstruments(m_services.settings.text(Setting::DataDir), m_services.clock.now().date());
    for (const DueInstrument &instrument : instruments.due) {
        // Items are matched by exact text against the instrument number. An instrument with no
        // list item is passed over, and items not in instruments.due keep the default colour and
        // have no tooltip.
        const QList<QListWidgetItem *> items = ListBox2->findItems(instrument.number, Qt::MatchExactly);
        for (QListWidgetItem *item : items) {
            item->setForeground(instrument.due == CheckDue::Past ? kPastDueColour : kDueSoonColour);
            item->setToolTip(nextCheckToolTip(instrument.nextCheck));
        }
    }
}

void LogbooksTab::ListBox2Click()
{
    // The first day is reset before the read, because displayTHData passes dtpFirstDay's date to
    // the registry as the point to start looking for the first reading.
    dtpFirstDay->setDate(InstrumentRegistry::firstDaySearchStart());
    displayTHData();
}

void LogbooksTab::displayTHData()
{
    const int i = ListBox2->currentRow();
    // Nothing happens unless the current row is also selected and lies within m_deviceFiles.
    if (i < 0 || i >= m_deviceFiles.size() || !ListBox2->item(i)->isSelected())
        return;
    // Read in full first, so that a file that cannot be read leaves the details shown so far.
    const InstrumentDetails d = InstrumentRegistry::displayTHData(m_services.settings.text(Setting::DataDir),
                                                                  m_deviceFiles.at(i), dtpFirstDay->date());
    // The file name is set only after a read that succeeded. An exception from displayTHData
    // leaves the previous instrument selected.
    m_selectedDBFileName = d.selectedDBFileName;
    m_deviceHeaderLines = d.headerLines;

    // The first day of data becomes the period's start and the day of both single-day pickers; the
    // period's end is the last day of data.
    const QDate firstDay = fromDateTime(d.dbFirstDay).date();
    dtpFirstDay->setDate(firstDay);
    dpGraphDate->setDate(firstDay);
    detTableDate->setDate(firstDay);
    dbDataFrom->setText(d.dbDataFrom);
    dtpLastDay->setDate(fromDateTime(d.dblastDay).date());
    dbDataTo->setText(d.dbDataTo);

    eTHLocation->setText(d.location());
    eCompany->setText(d.company());
    eRespPerson->setText(d.person());
    lCheck->setText(d.selectedTHReCheckDate);
    lSensorList->setText(d.sensors);

    enableBrowsingButtons(true);
    // Last: filling the edits above has enabled it.
    bStoreModifications->setEnabled(false);
    // Listeners get the new file name first, then selectionChanged, which lets them read
    // selection() with this instrument.
    emit selectedFileChanged(m_selectedDBFileName);
    emit selectionChanged();
    // The details and reports read the file up to its last whole record; a cut one is told.
    if (const QString damage = dbFileDamageText(m_selectedDBFileName); !damage.isEmpty())
        m_services.dialogs.warning(damage);
}

void LogbooksTab::eTHLocationChange()
{
    bStoreModifications->setEnabled(true);
}

void LogbooksTab::bStoreModificationsClick()
{
    if (m_selectedDBFileName.isEmpty())
        return;
    // The edited texts are written over the header lines kept from the last read or store. On
    // success, the returned lines replace them so that a later store builds on them; with no
    // result, m_deviceHeaderLines stays as it was.
    const auto stored = InstrumentRegistry::storeDetails(m_selectedDBFileName, m_deviceHeaderLines, eTHLocation->text(),
                                                         eCompany->text(), eRespPerson->text(), m_services.dialogs);
    if (stored)
        m_deviceHeaderLines = *stored;
}

bool LogbooksTab::askForInstrument() const
{
    if (!m_selectedDBFileName.isEmpty())
        return true;
    // The user is warned only when no instrument is selected; callers act only when the result is
    // true.
    m_services.dialogs.warning(kNoInstrumentSelected);
    return false;
}

void LogbooksTab::bBrowseFileStructureClick()
{
    if (askForInstrument())
        emit structureRequested(m_selectedDBFileName);
}

void LogbooksTab::bTableClick()
{
    if (askForInstrument())
        emit tableRequested(m_selectedDBFileName, detTableDate->date());
}

void LogbooksTab::setTableDay(const QDate &day)
{
    // Only the picker changes; no table is requested.
    detTableDate->setDate(day);
}

ReportRequest LogbooksTab::reportRequest() const
{
    // An empty request, with an empty dbFileName, tells the report handlers to do nothing.
    if (m_selectedDBFileName.isEmpty())
        return {};
    ReportRequest request = instrumentRequest(m_selectedDBFileName);
    // The texts are taken from the edits as they stand, whether or not they have been stored.
    request.location = eTHLocation->text();
    request.company = eCompany->text();
    request.responsiblePerson = eRespPerson->text();
    request.internalSensor = rgSensor->itemIndex() == 0;
    request.humidityShown = cbHumOn->isChecked();
    request.newWindow = cbManyWindows->isChecked();
    request.pdfDir = m_services.settings.text(Setting::PdfDir);
    return request;
}

void LogbooksTab::finishReports(const std::function<void(ReportOutput &)> &write)
{
    const QString viewer = m_services.settings.text(Setting::ViewerPath);
    // A viewer that could not start is told once a run; its reports are only written.
    const bool offerViewer = viewer != m_unstartableViewer;
    ReportOutput output{m_files.createdFiles, offerViewer ? m_files.viewers : nullptr, viewer};
    // The guard also runs when write throws. If viewers were offered and output.viewers has been
    // cleared, the path is remembered as unstartable.
    const auto noteFailure = qScopeGuard([&] {
        if (offerViewer && !output.viewers)
            m_unstartableViewer = viewer;
    });
    write(output);
}

void LogbooksTab::bClosePdfBrowsersClick()
{
    m_files.viewers->closeAllViewers();
}

void LogbooksTab::bTakeLastDaysClick()
{
    const ReportPeriod period = lastDaysPeriod(m_services.clock.now().date(), seLastDays->value());
    // lastDaysPeriod derives both ends from today and the number of days in seLastDays.
    dtpLastDay->setDate(period.lastDay);
    dtpFirstDay->setDate(period.firstDay);
}

void LogbooksTab::bShowLogBookClick()
{
    const ReportRequest request = reportRequest();
    if (request.dbFileName.isEmpty())
        return;
    // checkReportPeriod may ask about a long period. It gives the last day to use, or nothing when
    // the user cancels, and the picker is then set to that day.
    const auto last =
        checkReportPeriod(dtpFirstDay->date(), dtpLastDay->date(), kLogbookTooLongQuestion, m_services.dialogs);
    if (!last)
        return;
    dtpLastDay->setDate(*last);
    // The guard puts pageNumber back into the box on every exit, an exception included.
    int pageNumber = seStartPageNum->value();
    // The box shows the next page's number even when a later document of the period fails.
    const auto showPageNumber = qScopeGuard([&] { seStartPageNum->setValue(pageNumber); });
    finishReports([&](ReportOutput &output) {
        Logbook(request, ReportServices{m_services.dialogs, m_services.clock, output}, pageNumber)
            .buildLongMeansTable(dtpFirstDay->date(), *last);
    });
}

void LogbooksTab::bGraphForMAnyDaysClick()
{
    const ReportRequest request = reportRequest();
    if (request.dbFileName.isEmpty())
        return;
    const auto last =
        checkReportPeriod(dtpFirstDay->date(), dtpLastDay->date(), kGraphTooLongQuestion, m_services.dialogs);
    if (!last)
        return;
    dtpLastDay->setDate(*last);
    // The graph's end is passed as the day after the chosen last day.
    finishReports([&](ReportOutput &output) {
        Graphs(request, ReportServices{m_services.dialogs, m_services.clock, output})
            .BuildGraphForLongDates(dtpFirstDay->date(), last->addDays(1));
    });
}

void LogbooksTab::bGraphClick()
{
    const ReportRequest request = reportRequest();
    if (request.dbFileName.isEmpty())
        return;
    // The single-day graph uses dpGraphDate, not the period pickers, and asks no question about
    // the period.
    finishReports([&](ReportOutput &output) {
        Graphs(request, ReportServices{m_services.dialogs, m_services.clock, output})
            .BuildGraphForDate(dpGraphDate->date());
    });
}

} // namespace th
