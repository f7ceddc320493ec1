/*
 * Drives the program's windows through a fixed run of steps for one card folder and saves a PNG of
 * a window after each. run calls the steps in order and stops at the first one that returns false.
 * The steps share the live windows: the card picked in the main window is what the map opens, and
 * the transfer started from the map registers the instrument that the logbooks tab then lists.
 */
#include "WindowTour.h"

#include "app/ui/TfMain.h"
#include "support/WindowHands.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QTreeView>

namespace th::screenshots {

namespace hands = th::test::hands;

namespace {

// This is the index of the logbooks tab in PageControl1, so it depends on the tab order.
constexpr int kLogbooksTab = 1;

// Lets the windows lay themselves out and paint before they are grabbed.
void settle()
{
    // A fixed number of event passes, with no wait for any particular state.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void complain(const QString &text)
{
    QTextStream(stderr) << text << Qt::endl;
}

QPushButton *button(const char *window, const char *name)
{
    return hands::control<QPushButton>(QLatin1String(window), QLatin1String(name));
}

} // namespace

WindowTour::WindowTour(TfMain &main, const QString &outputFolder)
    : m_main(main)
    , m_outputFolder(outputFolder)
{
}

bool WindowTour::run(const QString &cardFolder)
{
    m_main.show();
    settle();
    if (!selectCard(cardFolder) || !save(m_main, QStringLiteral("card-tab")))
        return false;
    // The map window stays open through the transfer because the transfer button belongs to it,
    // and it is hidden only afterwards.
    if (!showCardMap() || !save(*hands::window(QStringLiteral("fSDMap")), QStringLiteral("card-map")))
        return false;
    if (!transferWithRegistration())
        return false;
    hands::window(QStringLiteral("fSDMap"))->hide();
    return selectInstrument() && save(m_main, QStringLiteral("logbooks-tab"));
}

bool WindowTour::selectCard(const QString &cardFolder)
{
    hands::click(button("fMain", "bRefreshDiskList"));
    auto *drives = hands::control<QListWidget>(QStringLiteral("fMain"), QStringLiteral("ListBox1"));
    // The trailing space stops one folder from matching another whose path merely starts with it.
    // For example, "/cards/a" does not match "/cards/ab …". Anything but exactly one match fails
    // the step.
    const QList<QListWidgetItem *> found = drives->findItems(cardFolder + u' ', Qt::MatchStartsWith);
    if (found.size() != 1) {
        complain(QStringLiteral("the card folder %1 is not in the drive list").arg(cardFolder));
        return false;
    }
    hands::clickRow(drives, drives->row(found.first()));
    settle();
    return true;
}

bool WindowTour::showCardMap()
{
    hands::click(button("fMain", "bBrowse"));
    auto *tree = hands::control<QTreeView>(QStringLiteral("fSDMap"), QStringLiteral("TreeView1"));
    if (!tree || !tree->isVisible()) {
        complain(QStringLiteral("the card map did not open"));
        return false;
    }
    // The file node and the first block open, down to its sensors and times.
    const QAbstractItemModel &model = *tree->model();
    tree->expand(model.index(0, 0));
    // Row 0 is the file node and row 1 the first block. With a single row, no block is opened and
    // no readings are listed, yet the step still succeeds.
    if (model.rowCount() > 1) {
        const QModelIndex block = model.index(1, 0);
        hands::clickIndex(tree, block);
        hands::key(tree, Qt::Key_Asterisk); // opens the block and everything under it
        // Its readings in the listing beside the tree.
        hands::click(button("fSDMap", "bShowData"));
    }
    settle();
    return true;
}

bool WindowTour::transferWithRegistration()
{
    // The handler runs inside the dialog before it is accepted. It fills the fields, saves the
    // picture, and only then presses Return, so the picture shows the filled form.
    const hands::WhenShown registration(QStringLiteral("fNewTH"), [this](QWidget &dialog) {
        hands::type(dialog.findChild<QLineEdit *>(QStringLiteral("eTHLocationN")),
                    QStringLiteral("Склад № 2, стеллаж 4"));
        hands::type(dialog.findChild<QLineEdit *>(QStringLiteral("eCompanyN")), QStringLiteral("ООО «Фармация»"));
        hands::type(dialog.findChild<QLineEdit *>(QStringLiteral("eRespPersonN")), QStringLiteral("Иванова А. П."));
        settle();
        save(dialog, QStringLiteral("new-instrument"));
        hands::key(dialog.findChild<QLineEdit *>(QStringLiteral("eRespPersonN")), Qt::Key_Return);
    });
    hands::click(button("fSDMap", "bSaveAllNewDataToHD"));
    settle();
    if (registration.times() == 0)
        complain(QStringLiteral("the transfer did not ask for a new instrument"));
    // Exactly one registration dialog counts as success. Zero also prints a reason, while more
    // than one fails without a message.
    return registration.times() == 1;
}

bool WindowTour::selectInstrument()
{
    hands::clickTab(hands::control<QTabWidget>(QStringLiteral("fMain"), QStringLiteral("PageControl1")), kLogbooksTab);
    hands::click(button("fMain", "bRefreshTHList"));
    auto *instruments = hands::control<QListWidget>(QStringLiteral("fMain"), QStringLiteral("ListBox2"));
    if (instruments->count() == 0) {
        complain(QStringLiteral("no instrument is registered after the transfer"));
        return false;
    }
    // When several instruments are listed, the first row is taken.
    hands::clickRow(instruments, 0);
    settle();
    return true;
}

bool WindowTour::save(QWidget &window, const QString &name)
{
    // For example, folder "out" and name "card-map" give "out/card-map.png".
    const QString path = QDir(m_outputFolder).filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path)) {
        complain(QStringLiteral("cannot write %1").arg(path));
        return false;
    }
    // Written paths go to stdout and failures to stderr, so the list of pictures can be read apart
    // from the errors.
    QTextStream(stdout) << path << Qt::endl;
    return true;
}

} // namespace th::screenshots
