// The "Журналы и графики" tab of the main window: instruments, their details and the reports.
#include "widgets/NamedWidgets.h"
#include "widgets/RadioGroup.h"
#include "app/ui/TfMain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace th {

namespace {

// Fixed width, in pixels, of the instrument list column, so the details beside it take the rest of
// the width.
constexpr int kInstrumentListWidth = 220;
// seLastDays allows 1 to 1000 days and starts at 7; seStartPageNum allows 0 to 99999.
constexpr int kLastDaysDefault = 7;
constexpr int kLastDaysMax = 1000;
constexpr int kStartPageMax = 99999;

// Returns a label with no parent; it is owned by the widget whose layout it is added to.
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
    // The trailing stretch takes the spare width, keeping the row's items at its left.
    layout->addStretch(1);
    return layout;
}

} // namespace

// Creates and assigns every control member of the tab, so it must run before connectHandlers and
// the handlers that read these members. Widgets are placed in nested layouts: the instrument
// column on the left, then the details, the view options, the period box and the single day box
// stacked on the right.
QWidget *TfMain::buildReportsTab()
{
    auto *page = named<QWidget>("tsReports");

    ListBox2 = named<QListWidget>("ListBox2");
    bRefreshTHList = named<QPushButton>("bRefreshTHList", QStringLiteral("Обновить список"));
    auto *instrumentBox = new QWidget;
    auto *instruments = new QVBoxLayout(instrumentBox);
    // Zero margins keep the list column flush with the page's own layout.
    instruments->setContentsMargins(0, 0, 0, 0);
    instruments->addWidget(label(QStringLiteral("Номер ТермоГигрометра")));
    instruments->addWidget(ListBox2, 1);
    instruments->addWidget(bRefreshTHList);
    instrumentBox->setFixedWidth(kInstrumentListWidth);

    eTHLocation = named<QLineEdit>("eTHLocation");
    eCompany = named<QLineEdit>("eCompany");
    eRespPerson = named<QLineEdit>("eRespPerson");
    bStoreModifications = named<QPushButton>("bStoreModifications", QStringLiteral("Запомнить изменения"));
    // Starts disabled and is enabled by eTHLocationChange when any detail edit changes;
    // displayTHData disables it again after filling the edits.
    bStoreModifications->setEnabled(false);
    bShowDBFStructure = named<QPushButton>("bShowDBFStructure", QStringLiteral("Просмотреть структуру файла"));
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
    // Placed in column 1, so the buttons sit under the edits rather than under the captions.
    details->addLayout(row({bStoreModifications, bShowDBFStructure}), 3, 1);
    details->addLayout(row({label(QStringLiteral("Следущая поверка:")), lCheck}), 4, 0);
    details->addLayout(row({label(QStringLiteral("Датчики")), lSensorList}), 4, 1);
    // Spans both columns, from row 5 column 0.
    details->addLayout(
        row({label(QStringLiteral("Данные с:")), dbDataFrom, label(QStringLiteral("по:")), dbDataTo}), 5, 0,
        1, 2);
    // Only the edit column grows when the window widens.
    details->setColumnStretch(1, 1);

    rgSensor = named<RadioGroup>("rgSensor", QStringLiteral("Выбрать датчик"),
                                 QStringList{QStringLiteral("Внутренний"), QStringLiteral("Внешний")});
    // Index 0, the internal sensor, is the default; reportRequest reads this index.
    rgSensor->setItemIndex(0);
    cbHumOn = named<QCheckBox>("cbHumOn", QStringLiteral("Отображать влажность"));
    // Humidity is shown by default; the several-windows option starts unchecked.
    cbHumOn->setChecked(true);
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
    seLastDays = namedSpinEdit("seLastDays", 1, kLastDaysMax, kLastDaysDefault);
    // 0 leaves the page number blank, to be written in by hand.
    seStartPageNum = namedSpinEdit("seStartPageNum", 0, kStartPageMax, 1);
    bShowLogBook = named<QPushButton>("bShowLogBook", QStringLiteral("Журнал регистрации"));
    bGraphForMAnyDays = named<QPushButton>("bGraphForMAnyDays", QStringLiteral("График"));
    auto *period = new QGroupBox;
    auto *periodLayout = new QVBoxLayout(period);
    periodLayout->addLayout(row({label(QStringLiteral("Просмотр с ")), dtpFirstDay,
                                 label(QStringLiteral("по")), dtpLastDay}));
    periodLayout->addLayout(row({bTakeLastDays, label(QStringLiteral("последние")), seLastDays,
                                 label(QStringLiteral("дней"))}));
    periodLayout->addLayout(row({label(QStringLiteral("Начиная со страницы")), seStartPageNum}));
    periodLayout->addLayout(row({bShowLogBook, bGraphForMAnyDays}));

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

    // The report buttons start disabled; displayTHData calls enableBrowsingButtons(true) once an
    // instrument's details are shown.
    for (QPushButton *button : {bShowLogBook, bGraphForMAnyDays, bGraph, bTable})
        button->setEnabled(false);

    auto *right = new QVBoxLayout;
    right->addLayout(details);
    right->addLayout(options);
    right->addWidget(period);
    right->addWidget(day);
    right->addStretch(1);

    // The instrument column keeps its fixed width and the right side takes the stretch.
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(instrumentBox);
    layout->addLayout(right, 1);
    return page;
}

} // namespace th
