#include "app/ui/TfMain.h"

#include "app/Settings.h"
#include "app/ui/ServiceTab.h"
#include "app/ui/SettingsTab.h"
#include "card/ui/CardTab.h"
#include "database/DbFolder.h"
#include "database/ui/LogbooksTab.h"
#include "reports/ReportCleanup.h"
#include "reports/ViewerList.h"
#include "widgets/HandlerGuard.h"
#include "widgets/WindowGeometry.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace th {

namespace {

enum TabIndex { kCardTab, kReportsTab, kSettingsTab, kServiceTab };

// Temporary files that a card preparation may leave in the current folder.
const QStringList kPreparationTempFiles = {QStringLiteral("log.txt"), QStringLiteral("OK.txt")};

} // namespace

TfMain::TfMain(const WindowServices &services, FormatLog &formatLog, std::shared_ptr<VolumeFormatter> formatter)
    : m_services(services)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(kCaption);
    resize(kDesignSize);
    m_reportFiles.viewers = std::make_shared<ViewerList>();

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    m_cardTab = new CardTab(services, formatLog, std::move(formatter));
    m_logbooksTab = new LogbooksTab(services, m_reportFiles);
    m_settingsTab = new SettingsTab(services);
    m_serviceTab = new ServiceTab;
    PageControl1->addTab(m_cardTab, QStringLiteral("Внешняя память"));
    PageControl1->addTab(m_logbooksTab, QStringLiteral("Журналы и графики"));
    PageControl1->addTab(m_settingsTab, QStringLiteral("Настройки"));
    PageControl1->addTab(m_serviceTab, QStringLiteral("Служебное"));
    connect(m_serviceTab, &ServiceTab::structureRequested, m_logbooksTab, &LogbooksTab::bBrowseFileStructureClick);

    // Quit as every desktop program does, from any of its windows.
    auto *quit = new QShortcut(QKeySequence::Quit, this);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, &QWidget::close);

    guarded(services.dialogs, [this] { FormCreate(); });
    QTimer::singleShot(0, this, [this] { guarded(m_services.dialogs, [this] { ApplicationEvents1Idle(); }); });
}

TfMain::~TfMain()
{
    guarded(m_services.dialogs, [this] { FormDestroy(); });
}

void TfMain::FormCreate()
{
    // The page control fills the window; the version follows the designed caption.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    setWindowTitle(kCaption + kVersion);

    // The service page stays out of reach: hidden, and disabled so that no key
    // (Ctrl+Tab, Ctrl+PgDown, the arrows on the tab bar) moves onto it.
    PageControl1->setTabVisible(kServiceTab, false);
    PageControl1->setTabEnabled(kServiceTab, false);

    // Only the position persists: the window keeps its designed size, and no less.
    restoreStoredGeometry(*this, m_services.settings, StoredSize::Ignored);
    setMinimumSize(kDesignSize);

    const int page = m_services.settings.integer(Setting::ActivePage);
    const bool offered = page >= 0 && page < PageControl1->count() && PageControl1->isTabEnabled(page);
    PageControl1->setCurrentIndex(offered ? page : kCardTab);

    m_settingsTab->prepareFolders();
    // Files a registration cut short left behind are cleared before anything reads the folder.
    DbFolder(m_services.settings.text(Setting::DataDir)).removeLeftovers();
}

void TfMain::ApplicationEvents1Idle()
{
    if (m_iniDone)
        return;
    m_iniDone = true;
    m_cardTab->bRefreshDiskListClick();
    m_logbooksTab->bRefreshTHListClick();
    emit started();
}

void TfMain::closeEvent(QCloseEvent *event)
{
    emit closing();
    event->accept();
    emit closed();
}

void TfMain::FormDestroy()
{
    Settings &settings = m_services.settings;
    const int page = PageControl1->currentIndex();
    settings.setInteger(Setting::ActivePage, PageControl1->isTabEnabled(page) ? page : kCardTab);
    storeGeometry(*this, settings);
    m_logbooksTab->storeDates();

    for (const QString &name : kPreparationTempFiles) {
        if (QFile::exists(name))
            QFile::remove(name);
    }
    closeViewersAtExit(*m_reportFiles.viewers, settings.flag(Setting::CloseViewers));
    if (settings.flag(Setting::DeleteFiles))
        deleteCreatedFiles(m_reportFiles.createdFiles);
    m_reportFiles.createdFiles.clear();
}

} // namespace th
