#include "WindowTour.h"

#include "app/ui/ProgramWindows.h"
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "card/ui/TfSDMap.h"
#include "database/ui/TfNewTH.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

namespace th::screenshots {

namespace {

constexpr int kLogbooksTab = 1;
constexpr int kDialogPollMs = 100;

// Lets the windows lay themselves out and paint before they are grabbed.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void complain(const QString &text)
{
    QTextStream(stderr) << text << Qt::endl;
}

} // namespace

WindowTour::WindowTour(WindowContext &context, ProgramWindows &windows, const QString &outputFolder)
    : m_context(context)
    , m_windows(windows)
    , m_outputFolder(outputFolder)
{
}

bool WindowTour::run(const QString &cardFolder)
{
    TfMain &main = m_windows.main();
    main.show();
    settle();
    if (!selectCard(cardFolder) || !save(main, QStringLiteral("card-tab")))
        return false;
    showCardMap();
    if (!save(*m_context.fSDMap, QStringLiteral("card-map")))
        return false;
    if (!transferWithRegistration())
        return false;
    m_context.fSDMap->hide();
    return selectInstrument() && save(main, QStringLiteral("logbooks-tab"));
}

bool WindowTour::selectCard(const QString &cardFolder)
{
    TfMain &main = m_windows.main();
    main.bRefreshDiskListClick();
    const QList<QListWidgetItem *> found = main.ListBox1->findItems(cardFolder + u' ', Qt::MatchStartsWith);
    if (found.size() != 1) {
        complain(QStringLiteral("the card folder %1 is not in the drive list").arg(cardFolder));
        return false;
    }
    main.ListBox1->setCurrentItem(found.first());
    main.ListBox1Click();
    settle();
    return true;
}

void WindowTour::showCardMap()
{
    m_windows.main().bBrowseClick();
    QTreeWidget &tree = *m_context.fSDMap->TreeView1;
    // The file node and the first block open, down to its sensors and times.
    tree.topLevelItem(0)->setExpanded(true);
    if (tree.topLevelItemCount() > 1) {
        QTreeWidgetItem *block = tree.topLevelItem(1);
        block->setExpanded(true);
        for (int i = 0; i < block->childCount(); ++i)
            block->child(i)->setExpanded(true);
        tree.setCurrentItem(block);
        emit tree.itemClicked(block, 0);
        // Its readings in the listing beside the tree.
        m_context.fSDMap->bShowData->click();
    }
    settle();
}

bool WindowTour::transferWithRegistration()
{
    TfNewTH &dialog = *m_context.fNewTH;
    bool shown = false;
    QTimer poll;
    poll.setInterval(kDialogPollMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!dialog.isVisible())
            return;
        poll.stop();
        shown = true;
        dialog.eTHLocationN->setText(QStringLiteral("Склад № 2, стеллаж 4"));
        dialog.eCompanyN->setText(QStringLiteral("ООО «Фармация»"));
        dialog.eRespPersonN->setText(QStringLiteral("Иванова А. П."));
        settle();
        save(dialog, QStringLiteral("new-instrument"));
        dialog.bOK->click();
    });
    poll.start();
    m_context.fSDMap->bSaveAllNewDataToHD->click();
    settle();
    if (!shown)
        complain(QStringLiteral("the transfer did not ask for a new instrument"));
    return shown;
}

bool WindowTour::selectInstrument()
{
    TfMain &main = m_windows.main();
    main.PageControl1->setCurrentIndex(kLogbooksTab);
    main.bRefreshTHListClick();
    if (main.ListBox2->count() == 0) {
        complain(QStringLiteral("no instrument is registered after the transfer"));
        return false;
    }
    main.ListBox2->setCurrentRow(0);
    main.ListBox2Click();
    settle();
    return true;
}

bool WindowTour::save(QWidget &window, const QString &name)
{
    const QString path = QDir(m_outputFolder).filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        complain(QStringLiteral("cannot write %1").arg(path));
        return false;
    }
    QTextStream(stdout) << path << Qt::endl;
    return true;
}

} // namespace th::screenshots
