#pragma once

#include "database/ui/ReportFiles.h"
#include "widgets/WindowServices.h"

#include <QSize>
#include <QWidget>

#include <memory>

class QTabWidget;

namespace th {

class CardTab;
class FormatLog;
class LogbooksTab;
class ServiceTab;
class SettingsTab;
class VolumeFormatter;

// The main window: a page control with the card, logbooks, settings and
// service tabs, each a widget of its own. It starts and ends the program's
// run: the folders at start, the viewers and the generated files at exit.
class TfMain : public QWidget
{
    Q_OBJECT

public:
    TfMain(const WindowServices &services, FormatLog &formatLog, std::shared_ptr<VolumeFormatter> formatter);
    ~TfMain() override;

    static constexpr QSize kDesignSize{860, 600};
    static inline const QString kCaption = QStringLiteral("Сервисная программа обработки данных ТермоГигрометра ");
    static inline const QString kVersion = QStringLiteral("v1.28.2");

    // The tabs, for the program to connect them with its other windows.
    CardTab &cardTab() const { return *m_cardTab; }
    LogbooksTab &logbooksTab() const { return *m_logbooksTab; }
    ServiceTab &serviceTab() const { return *m_serviceTab; }

signals:
    // The first idle moment: the drive and instrument lists are filled.
    void started();
    // The user closes the window: running work stops.
    void closing();
    // The window is closed: the run ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void ApplicationEvents1Idle();

    WindowServices m_services;
    ReportFiles m_reportFiles;
    bool m_iniDone = false;

    QTabWidget *PageControl1 = nullptr;
    CardTab *m_cardTab = nullptr;
    LogbooksTab *m_logbooksTab = nullptr;
    SettingsTab *m_settingsTab = nullptr;
    ServiceTab *m_serviceTab = nullptr;
};

} // namespace th
