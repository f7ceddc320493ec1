#pragma once

#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/ui/ProgramWindows.h"
#include "app/ui/TfMain.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempCurrentFolder.h"
#include "support/WindowHands.h"
#include "widgets/WindowServices.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace th::test {

// One run of the program's windows in a fresh current folder with its own
// settings file, scripted dialogs, a fixed "now" and a PATH without viewers.
// The tests act as a person does: they find windows and controls by their
// names and send mouse and key events (support/WindowHands.h).
class MainWindowFixture : public ::testing::Test
{
protected:
    static inline const QDateTime kNow{QDate(2024, 3, 15), QTime(10, 30)};

    MainWindowFixture()
        : m_savedPath(qgetenv("PATH"))
    {
        qputenv("PATH", folder.filePath("no-viewers").toUtf8());
    }
    ~MainWindowFixture() override
    {
        endRun();
        qputenv("PATH", m_savedPath);
    }

    QString settingsPath() const { return folder.filePath("thservice.ini"); }
    // The PATH the test started with, for helpers that need the system's programs.
    const QByteArray &systemPath() const { return m_savedPath; }

    // Starts the windows, as the program does at start; the main window is not shown yet.
    TfMain &startRun(std::shared_ptr<VolumeFormatter> formatter = nullptr)
    {
        endRun();
        dialogs.messages.clear();
        settings.emplace(settingsPath());
        services.emplace(WindowServices{*settings, dialogs, clock});
        windows = std::make_unique<ProgramWindows>(*services, options, std::move(formatter));
        return windows->main();
    }

    // Starts the windows and shows the main window; its first idle moment fills the lists.
    TfMain &startShown(std::shared_ptr<VolumeFormatter> formatter = nullptr)
    {
        TfMain &main = startRun(std::move(formatter));
        main.show();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        QCoreApplication::processEvents();
        return main;
    }

    // Destroys the windows, as the program does at exit.
    void endRun()
    {
        windows.reset();
        services.reset();
        settings.reset();
    }

    static QWidget *window(const char *name) { return hands::window(QLatin1String(name)); }

    template <typename Control>
    static Control *control(const char *windowName, const char *name)
    {
        return hands::control<Control>(QLatin1String(windowName), QLatin1String(name));
    }

    // A control of the main window.
    template <typename Control>
    static Control *mainControl(const char *name)
    {
        return control<Control>("fMain", name);
    }
    static QPushButton *button(const char *windowName, const char *name)
    {
        return control<QPushButton>(windowName, name);
    }

    enum Tab { kCardTab, kLogbooksTab, kSettingsTab, kServiceTab };

    static void click(QAbstractButton *button) { hands::click(button); }
    // Clicks the tab of the main window's page control.
    static void openTab(Tab tab) { hands::clickTab(mainControl<QTabWidget>("PageControl1"), tab); }
    static void clickRow(QListWidget *list, int row) { hands::clickRow(list, row); }

    // Offers the hidden service tab, as its developer does for maintenance, and opens it.
    static void offerServiceTab()
    {
        auto *tabs = mainControl<QTabWidget>("PageControl1");
        tabs->setTabVisible(kServiceTab, true);
        tabs->setTabEnabled(kServiceTab, true);
        mainControl<QWidget>("Panel1")->setEnabled(true);
        hands::clickTab(tabs, kServiceTab);
    }

    // Clicks "Обновить" of the card tab, then the entry whose text starts with the prefix.
    static void selectDrive(const QString &prefix)
    {
        openTab(kCardTab);
        click(button("fMain", "bRefreshDiskList"));
        auto *drives = mainControl<QListWidget>("ListBox1");
        const auto found = drives->findItems(prefix, Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1) << prefix.toStdString();
        clickRow(drives, drives->row(found.first()));
    }

    // Clicks "Обновить список" of the logbooks tab, then the instrument of that number.
    static void selectInstrument(const QString &number)
    {
        openTab(kLogbooksTab);
        click(button("fMain", "bRefreshTHList"));
        auto *instruments = mainControl<QListWidget>("ListBox2");
        const auto found = instruments->findItems(number, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << number.toStdString();
        clickRow(instruments, instruments->row(found.first()));
    }

    // The lines of a text area of a window.
    static QStringList memoLines(const char *windowName, const char *name)
    {
        const auto *memo = control<QPlainTextEdit>(windowName, name);
        return memo && !memo->document()->isEmpty() ? memo->toPlainText().split(u'\n') : QStringList();
    }
    // The log of the card tab.
    static QStringList cardLog() { return memoLines("fMain", "Memo2"); }

    // The card map's tree and its nodes, by their path of rows from the top
    // level: {0} the file node, {k} block k, {k, 2, 0} the first line under
    // its third child.
    static QTreeView *mapTree() { return control<QTreeView>("fSDMap", "TreeView1"); }
    static QModelIndex mapNode(std::initializer_list<int> path)
    {
        QModelIndex index;
        for (const int row : path)
            index = mapTree()->model()->index(row, 0, index);
        return index;
    }
    static QString mapText(std::initializer_list<int> path) { return mapNode(path).data().toString(); }
    static int mapTopLevelCount() { return mapTree()->model()->rowCount(); }
    static void clickMapNode(std::initializer_list<int> path) { hands::clickIndex(mapTree(), mapNode(path)); }
    // What Ctrl+C in a view puts on the clipboard: its selected rows, or with
    // Ctrl+A pressed first, all of them.
    static QString copied(QAbstractItemView *view, bool all)
    {
        view->setFocus();
        if (all)
            hands::key(view, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
        hands::key(view, Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    }
    // Lines copied with CR LF after each.
    static QStringList copiedLines(QAbstractItemView *view, bool all)
    {
        QStringList lines = copied(view, all).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
    static QAbstractItemView *listing() { return control<QAbstractItemView>("fSDMap", "memo1"); }
    // The lines of the card map's listing area, as copying them all gives them.
    static QStringList listingLines() { return copiedLines(listing(), true); }
    static QString copiedListing() { return copied(listing(), true); }

    static QString labelText(const char *windowName, const char *name)
    {
        const auto *label = control<QLabel>(windowName, name);
        return label ? label->text() : QString();
    }

    QString settingsText() const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void writeSettings(const QString &text) const
    {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    TempCurrentFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock{kNow};
    GlobalOptions options;
    std::optional<Settings> settings;
    std::optional<WindowServices> services;
    std::unique_ptr<ProgramWindows> windows;

private:
    QByteArray m_savedPath;
};

} // namespace th::test
