// The "Внешняя память" tab of the main window: drives, card log and card preparation.
#include "app/ui/NamedWidgets.h"
#include "app/ui/TfMain.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace th {

namespace {

constexpr int kDriveListWidth = 260;
constexpr int kCardFileSizeDefault = 50;
constexpr int kCardFileSizeMax = 100;

} // namespace

QWidget *TfMain::buildCardTab()
{
    auto *page = named<QWidget>("tsCard");

    ListBox1 = named<QListWidget>("ListBox1");
    bRefreshDiskList = named<QPushButton>("bRefreshDiskList", QStringLiteral("Обновить"));
    auto *drives = new QVBoxLayout;
    drives->addWidget(new QLabel(QStringLiteral("Устройства")));
    drives->addWidget(ListBox1, 1);
    drives->addWidget(bRefreshDiskList);

    bBrowse = named<QPushButton>("bBrowse", QStringLiteral("Просмотр внешней памяти"));
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("Перенос данных"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    bClearFile = named<QPushButton>("bClearFile", QStringLiteral("Очистить данные памяти"));
    bClearFile->setEnabled(false);

    seSize = namedSpinEdit("seSize", 0, kCardFileSizeMax, kCardFileSizeDefault);
    bIniSD = named<QPushButton>("bIniSD", QStringLiteral("Начать"));
    bIniSD->setEnabled(false);
    bAbort = named<QPushButton>("bAbort", QStringLiteral("Остановить"));
    auto *preparation = new QGroupBox(QStringLiteral("Инициализация внешней памяти"));
    auto *preparationLayout = new QGridLayout(preparation);
    preparationLayout->addWidget(new QLabel(QStringLiteral("Объем буфера, %")), 0, 0);
    preparationLayout->addWidget(seSize, 0, 1);
    preparationLayout->addWidget(bIniSD, 1, 0);
    preparationLayout->addWidget(bAbort, 1, 1);

    auto *actions = new QVBoxLayout;
    actions->addWidget(bBrowse);
    actions->addWidget(BitBtn1);
    actions->addWidget(bClearFile);
    actions->addStretch(1);
    actions->addWidget(preparation);

    Memo2 = named<QPlainTextEdit>("Memo2");
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *top = new QHBoxLayout;
    auto *driveBox = new QWidget;
    driveBox->setLayout(drives);
    driveBox->setFixedWidth(kDriveListWidth);
    top->addWidget(driveBox);
    top->addLayout(actions, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addWidget(Memo2, 2);
    return page;
}

} // namespace th
