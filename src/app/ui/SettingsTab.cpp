/*
 * Builds the settings tab and binds its three edits and three check boxes to settings keys. The
 * browse buttons open file dialogs and write the chosen path into the bound edit; a cancelled
 * dialog leaves it unchanged. prepareFolders runs at start: it searches for a PDF viewer when
 * neither folder exists or the stored path is kWindowsViewerPath, then makes sure both folders
 * exist, replacing a missing one with its default.
 */
#include "app/ui/SettingsTab.h"

#include "app/Settings.h"
#include "common/UserDialogs.h"
#include "platform/PdfViewerSearch.h"
#include "widgets/HandlerGuard.h"
#include "widgets/NamedWidgets.h"
#include "widgets/SettingsBinding.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace th {

namespace {

// The defaults are relative paths, so they resolve against the program's current folder.
const QString kDefaultDataFolder = QStringLiteral("Data");
const QString kDefaultPdfFolder = QStringLiteral("tmpPdf");
const QString kViewerChooserFallback = QStringLiteral("/usr/bin");

// The width is twice the advance of four dots, so it scales with the font instead of being fixed
// in pixels.
QPushButton *browseButton(const char *name)
{
    auto *button = named<QPushButton>(name, QStringLiteral("..."));
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 2);
    return button;
}

} // namespace

// buildControls runs before the bindings because they need the widgets to exist.
SettingsTab::SettingsTab(const WindowServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("tsSettings"));
    buildControls();
    Settings &settings = services.settings;
    bindText(eDataDir, settings, Setting::DataDir);
    bindText(ePdfDir, settings, Setting::PdfDir);
    bindText(eARPath, settings, Setting::ViewerPath);
    bindFlag(cbCloseGraphs, settings, Setting::CloseViewers);
    bindFlag(cbDelFiles, settings, Setting::DeleteFiles);
    bindFlag(cbExcelFormat, settings, Setting::ExcelFormat);

    UserDialogs &dialogs = services.dialogs;
    // The data and PDF buttons share one slot and differ only in the edit they fill.
    connect(SpeedButton1, &QPushButton::clicked, this,
            [this, &dialogs] { guarded(dialogs, [this] { SpeedButton1Click(eDataDir); }); });
    connect(SpeedButton2, &QPushButton::clicked, this,
            [this, &dialogs] { guarded(dialogs, [this] { SpeedButton1Click(ePdfDir); }); });
    connect(SpeedButton3, &QPushButton::clicked, this,
            [this, &dialogs] { guarded(dialogs, [this] { SpeedButton3Click(); }); });
}

void SettingsTab::buildControls()
{
    eDataDir = named<QLineEdit>("eDataDir");
    SpeedButton1 = browseButton("SpeedButton1");
    ePdfDir = named<QLineEdit>("ePdfDir");
    SpeedButton2 = browseButton("SpeedButton2");
    eARPath = named<QLineEdit>("eARPath");
    SpeedButton3 = browseButton("SpeedButton3");
    cbCloseGraphs =
        named<QCheckBox>("cbCloseGraphs",
                         QStringLiteral("При выходе из программы закрывать просмотр сгенерированных файлов"));
    cbDelFiles =
        named<QCheckBox>("cbDelFiles", QStringLiteral("При выходе из программы удалять сгенерированные файлы"));
    cbExcelFormat = named<QCheckBox>("cbExcelFormat",
                                     QStringLiteral("Текстовые данные представлять в формате для экспорта в Excel"));
    // The Excel check box stays bound to its setting even though it is hidden.
    cbExcelFormat->setVisible(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Папка базы данных")), 0, 0, 1, 2);
    grid->addWidget(eDataDir, 1, 0);
    grid->addWidget(SpeedButton1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Папка временных файлов .pdf")), 2, 0, 1, 2);
    grid->addWidget(ePdfDir, 3, 0);
    grid->addWidget(SpeedButton2, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Путь к Adobe Acrobat reader")), 4, 0, 1, 2);
    grid->addWidget(eARPath, 5, 0);
    grid->addWidget(SpeedButton3, 5, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addWidget(cbCloseGraphs);
    layout->addWidget(cbDelFiles);
    layout->addWidget(cbExcelFormat);
    layout->addStretch(1);
}

// For example, if "Data" already exists, this is not a first start, and the viewer is searched for
// only when the viewer path still holds kWindowsViewerPath.
void SettingsTab::prepareFolders()
{
    // The Windows path that earlier versions stored before finding a viewer counts as none.
    const bool firstStart = !QDir(eDataDir->text()).exists() && !QDir(ePdfDir->text()).exists();
    if (firstStart || eARPath->text() == kWindowsViewerPath)
        findViewer();
    ensureFolder(eDataDir, kDefaultDataFolder, QStringLiteral("Ошибка создания папки БД "));
    ensureFolder(ePdfDir, kDefaultPdfFolder, QStringLiteral("Ошибка создания папки pdf-файлов "));
}

// A viewer found on PATH wins; otherwise the desktop handler is looked up in the colon-separated
// PATH folders, and its bare name is stored even when it cannot be found, along with an error.
void SettingsTab::findViewer()
{
    const QString path = qEnvironmentVariable("PATH");
    if (const auto viewer = findPdfViewer(path)) {
        eARPath->setText(*viewer);
        return;
    }
    // The desktop's handler opens the documents, though it leaves no viewer to close.
    const QString handler = QStandardPaths::findExecutable(kDesktopPdfHandler, path.split(QLatin1Char(':')));
    eARPath->setText(handler.isEmpty() ? kDesktopPdfHandler : handler);
    if (handler.isEmpty())
        m_services.dialogs.error(QStringLiteral("Не найдена программа просмотра pdf-файлов"));
}

// An empty edit first becomes the default; if the named folder exists, that is the end. Otherwise
// the edit is reset to the default and the default is created, e.g. a missing "/mnt/x" becomes
// "Data", and the error names "Data" because the edit now holds it.
void SettingsTab::ensureFolder(QLineEdit *folderEdit, const QString &defaultFolder, const QString &failureText)
{
    if (folderEdit->text().isEmpty())
        folderEdit->setText(defaultFolder);
    if (QDir(folderEdit->text()).exists())
        return;
    folderEdit->setText(defaultFolder);
    if (!QDir().mkpath(defaultFolder))
        m_services.dialogs.error(failureText + folderEdit->text());
}

// A relative path is resolved against the current folder; if it does not exist, the dialog opens
// on the current folder instead.
void SettingsTab::SpeedButton1Click(QLineEdit *folderEdit)
{
    const QString start = QDir::current().absoluteFilePath(folderEdit->text());
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Выберите папку архива"),
                                                             QDir(start).exists() ? start : QDir::currentPath());
    if (!chosen.isEmpty())
        folderEdit->setText(chosen);
}

// The dialog's start folder comes from the current viewer path, with /usr/bin as the fallback
// passed in.
void SettingsTab::SpeedButton3Click()
{
    const QString start = viewerChooserFolder(eARPath->text(), kViewerChooserFallback);
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Выберите путь к pdf-программе "), start);
    if (!chosen.isEmpty())
        eARPath->setText(chosen);
}

} // namespace th
