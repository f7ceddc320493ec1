#include "app/ui/TfMain.h"

#include "widgets/HandlerGuard.h"
#include "widgets/NamedWidgets.h"
#include "widgets/RadioGroup.h"
#include "widgets/TIniParameters.h"
#include "app/ui/WindowContext.h"
#include "widgets/WindowSettings.h"
#include "common/Clock.h"
#include "common/TimeBase.h"
#include "common/UserDialogs.h"
#include "database/DbFolder.h"
#include "database/ui/TfDetailedTable.h"
#include "platform/PdfViewerSearch.h"
#include "reports/ReportCleanup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace th {

namespace {

enum TabIndex { kCardTab, kReportsTab, kSettingsTab, kServiceTab };

const QString kCardDataFileName = QStringLiteral("TH_Data.bin");
const QString kDefaultDataFolder = QStringLiteral("Data");
const QString kDefaultPdfFolder = QStringLiteral("tmpPdf");
const QString kGraphDateKey = QStringLiteral("GraphDate");
const QString kFirstDateKey = QStringLiteral("FirstDate");
const QString kLastDateKey = QStringLiteral("LastDate");
const QDate kFirstReportDay{2019, 1, 1};
// Temporary files that a card preparation may leave in the current folder.
const QStringList kPreparationTempFiles = {QStringLiteral("log.txt"), QStringLiteral("OK.txt")};
const QString kViewerChooserFallback = QStringLiteral("/usr/bin");

} // namespace

TfMain::TfMain(WindowContext &context)
    : context(context)
    , ini(context.ini)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(kCaption);
    resize(kDesignSize);

    PageControl1 = named<QTabWidget>("PageControl1");
    PageControl1->addTab(buildCardTab(), QStringLiteral("Внешняя память"));
    PageControl1->addTab(buildReportsTab(), QStringLiteral("Журналы и графики"));
    PageControl1->addTab(buildSettingsTab(), QStringLiteral("Настройки"));
    PageControl1->addTab(buildServiceTab(), QStringLiteral("Служебное"));
    connectHandlers();
    connectViewers();

    guarded(context.dialogs, [this] { FormCreate(); });
    QTimer::singleShot(0, this, [this] { guarded(this->context.dialogs, [this] { ApplicationEvents1Idle(); }); });
}

TfMain::~TfMain()
{
    guarded(context.dialogs, [this] { FormDestroy(); });
}

QString TfMain::SDFileName() const
{
    return driveRoot + QLatin1Char('/') + kCardDataFileName;
}

void TfMain::enableBrowsingButtons(bool enabled)
{
    for (QPushButton *button : {bShowLogBook, bGraph, bTable, bGraphForMAnyDays})
        button->setEnabled(enabled);
}

void TfMain::clearTHData()
{
    selectedDBFileName.clear();
    eTHLocation->clear();
    eCompany->clear();
    eRespPerson->clear();
    enableBrowsingButtons(false);
    bStoreModifications->setEnabled(false);
}

void TfMain::FormCreate()
{
    // The page control fills the window; the version follows the designed caption.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    setWindowTitle(kCaption + kVersion);

    createdFiles.clear();
    deviceFiles.clear();
    deviceHeaderLines.clear();

    PageControl1->setTabVisible(kServiceTab, false);
    bShowDBFStructure->hide();
    bBrowse->setEnabled(false);
    Memo2->clear();

    const QSize designSize = size();
    loadFormSettings(ini, this);
    loadPickerDates();

    // Only the position persists: the window keeps its designed size, and no less.
    resize(designSize);
    setMinimumSize(designSize);

    // The service tab stays out of reach even when a settings file names it.
    const int page = sePage->value();
    PageControl1->setCurrentIndex(PageControl1->isTabVisible(page) ? page : kCardTab);
    clearTHData();

    if (!QDir(eDataDir->text()).exists() && !QDir(ePdfDir->text()).exists())
        findViewerOnFirstStart();
    ensureFolder(eDataDir, kDefaultDataFolder, QStringLiteral("Ошибка создания папки БД "));
    DbFolder(eDataDir->text()).removeLeftovers();
    ensureFolder(ePdfDir, kDefaultPdfFolder, QStringLiteral("Ошибка создания папки pdf-файлов "));
}

void TfMain::loadPickerDates()
{
    const QDate today = context.clock.now().date();
    int graphDay = 0;
    ini.get(graphDay, kGraphDateKey);
    dpGraphDate->setDate(graphDay != 0 ? dateOfDayNumber(graphDay) : today);
    dtpFirstDay->setDate(kFirstReportDay);
    int lastDay = graphDay;
    ini.get(lastDay, kLastDateKey);
    dtpLastDay->setDate(lastDay != 0 ? dateOfDayNumber(lastDay) : today);
    // A date picker shows today until an instrument's days are known.
    detTableDate->setDate(today);
}

void TfMain::findViewerOnFirstStart()
{
    if (const auto viewer = findPdfViewer(qEnvironmentVariable("PATH")))
        eARPath->setText(*viewer);
    else
        context.dialogs.error(QStringLiteral("Не найдена программа просмотра pdf-файлов"));
}

void TfMain::ensureFolder(QLineEdit *folderEdit, const QString &defaultFolder, const QString &failureText)
{
    if (folderEdit->text().isEmpty())
        folderEdit->setText(defaultFolder);
    if (QDir(folderEdit->text()).exists())
        return;
    folderEdit->setText(defaultFolder);
    if (!QDir().mkpath(defaultFolder))
        context.dialogs.error(failureText + folderEdit->text());
}

void TfMain::ApplicationEvents1Idle()
{
    if (iniDone)
        return;
    iniDone = true;
    bRefreshDiskListClick();
    bRefreshTHListClick();
}

bool TfMain::FormCloseQuery()
{
    if (context.fDetailedTable)
        context.fDetailedTable->abortNow = true;
    return true;
}

void TfMain::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void TfMain::FormDestroy()
{
    sePage->setValue(PageControl1->currentIndex());
    saveFormSettings(ini, this);
    ini.put(static_cast<double>(dayNumber(dpGraphDate->date())), kGraphDateKey);
    ini.put(static_cast<double>(dayNumber(dtpFirstDay->date())), kFirstDateKey);
    ini.put(static_cast<double>(dayNumber(dtpLastDay->date())), kLastDateKey);

    for (const QString &name : kPreparationTempFiles) {
        if (QFile::exists(name))
            QFile::remove(name);
    }
    deviceFiles.clear();
    deviceHeaderLines.clear();

    closeViewersAtExit(*viewers, cbCloseGraphs->isChecked());
    if (cbDelFiles->isChecked())
        deleteCreatedFiles(createdFiles);
    createdFiles.clear();
}

void TfMain::SpeedButton1Click(QLineEdit *folderEdit)
{
    const QString start = QDir::current().absoluteFilePath(folderEdit->text());
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Выберите папку архива"),
        QDir(start).exists() ? start : QDir::currentPath());
    if (!chosen.isEmpty())
        folderEdit->setText(chosen);
}

void TfMain::SpeedButton3Click()
{
    const QString start = viewerChooserFolder(eARPath->text(), kViewerChooserFallback);
    const QString chosen =
        QFileDialog::getOpenFileName(this, QStringLiteral("Выберите путь к pdf-программе "), start);
    if (!chosen.isEmpty())
        eARPath->setText(chosen);
}

} // namespace th
