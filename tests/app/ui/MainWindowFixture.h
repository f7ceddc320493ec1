#pragma once

#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/ui/ProgramWindows.h"
#include "app/ui/TfMain.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempCurrentFolder.h"
#include "widgets/WindowServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace th::test {

// One run of the program's windows in a fresh current folder with its own
// settings file, scripted dialogs, a fixed "now" and a PATH without viewers.
// The tests act as a person does: they find windows and controls by their
// names and send mouse and key events.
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

    // Starts the windows, as the program does at start.
    TfMain &startRun(std::shared_ptr<VolumeFormatter> formatter = nullptr)
    {
        endRun();
        dialogs.messages.clear();
        settings.emplace(settingsPath());
        services.emplace(WindowServices{*settings, dialogs, clock});
        windows = std::make_unique<ProgramWindows>(*services, options, std::move(formatter));
        return windows->main();
    }

    // Destroys the windows, as the program does at exit.
    void endRun()
    {
        windows.reset();
        services.reset();
        settings.reset();
    }

    // A window of the run, by its name.
    static QWidget *window(const char *name)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name))
                return w;
        }
        return nullptr;
    }

    // A control of a window, by its name.
    template <typename Control>
    static Control *control(const char *windowName, const char *name)
    {
        QWidget *w = window(windowName);
        return w ? w->findChild<Control *>(QLatin1String(name)) : nullptr;
    }

    static void showAndWait(QWidget *w)
    {
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    static void clickRow(QListWidget *list, int row)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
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
