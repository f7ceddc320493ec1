// The "Настройки" tab of the main window: folders, viewer program and exit options.
#include "widgets/NamedWidgets.h"
#include "app/ui/TfMain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace th {

namespace {

// Gives sePage the range 0 to 3, one value per tab of the main window.
constexpr int kTabCount = 4;

// A "..." browse button whose fixed width is twice the text width of four dots, so it stays narrow
// beside its edit.
QPushButton *browseButton(const char *name)
{
    auto *button = named<QPushButton>(name, QStringLiteral("..."));
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 2);
    return button;
}

} // namespace

QWidget *TfMain::buildSettingsTab()
{
    auto *page = named<QWidget>("tsSettings");

    // Folder defaults are the bare names "Data" and "TmpPdf", used as they stand unless the user
    // changes them.
    eDataDir = named<QLineEdit>("eDataDir", QStringLiteral("Data"));
    SpeedButton1 = browseButton("SpeedButton1");
    ePdfDir = named<QLineEdit>("ePdfDir", QStringLiteral("TmpPdf"));
    SpeedButton2 = browseButton("SpeedButton2");
    // The viewer program path defaults to a fixed Windows path and can be edited or chosen with
    // SpeedButton3.
    eARPath = named<QLineEdit>(
        "eARPath", QStringLiteral("C:\\Program Files (x86)\\Adobe\\Acrobat Reader DC\\Reader\\AcroRd32.exe"));
    SpeedButton3 = browseButton("SpeedButton3");

    cbCloseGraphs = named<QCheckBox>(
        "cbCloseGraphs", QStringLiteral("При выходе из программы закрывать просмотр сгенерированных файлов"));
    // Both exit options, closing the viewers and deleting the generated files, start checked.
    cbCloseGraphs->setChecked(true);
    cbDelFiles = named<QCheckBox>("cbDelFiles",
                                  QStringLiteral("При выходе из программы удалять сгенерированные файлы"));
    cbDelFiles->setChecked(true);
    cbExcelFormat = named<QCheckBox>(
        "cbExcelFormat", QStringLiteral("Текстовые данные представлять в формате для экспорта в Excel"));
    // Hidden, yet still read by the detailed table and the transfer, so its checked state still
    // takes effect.
    cbExcelFormat->setVisible(false);

    // The active tab at exit, kept for the next start; never shown.
    sePage = namedSpinEdit("sePage", 0, kTabCount - 1, 0);
    sePage->setVisible(false);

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

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    // Twelve pixels separate the path fields from the exit options.
    layout->addSpacing(12);
    layout->addWidget(cbCloseGraphs);
    layout->addWidget(cbDelFiles);
    layout->addWidget(cbExcelFormat);
    // Added to the layout although hidden, so it belongs to the page like the other controls.
    layout->addWidget(sePage);
    layout->addStretch(1);
    return page;
}

} // namespace th
