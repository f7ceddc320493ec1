#pragma once

#include "app/ui/ProgramWindows.h"
#include "widgets/TIniParameters.h"
#include "app/ui/TfMain.h"
#include "app/ui/WindowContext.h"
#include "support/FixedClock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempCurrentFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace th::test {

// One run of the program's windows in a fresh current folder with its own
// settings file, scripted dialogs, a fixed "now" and a PATH without viewers.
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
    TfMain &startRun()
    {
        endRun();
        dialogs.messages.clear();
        ini.emplace(settingsPath());
        context = std::make_unique<WindowContext>(WindowContext{dialogs, clock, *ini, {}});
        windows = std::make_unique<ProgramWindows>(*context);
        return windows->main();
    }

    // Destroys the windows, as the program does at exit.
    void endRun()
    {
        windows.reset();
        context.reset();
        ini.reset();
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
    std::optional<TIniParameters> ini;
    std::unique_ptr<WindowContext> context;
    std::unique_ptr<ProgramWindows> windows;

private:
    QByteArray m_savedPath;
};

} // namespace th::test
