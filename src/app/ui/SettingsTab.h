#pragma once

#include "widgets/WindowServices.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace th {

// The "Настройки" tab: the data and PDF folders, the viewer program and what
// happens at exit. Its controls edit the settings directly.
class SettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsTab(const WindowServices &services, QWidget *parent = nullptr);

    // Start-up: on a first start (neither folder there) looks for a PDF viewer,
    // then makes sure that both folders exist, falling back on the default ones.
    void prepareFolders();

private slots:
    void SpeedButton1Click(QLineEdit *folderEdit);
    void SpeedButton3Click();

private:
    void buildControls();
    void findViewer();
    void ensureFolder(QLineEdit *folderEdit, const QString &defaultFolder, const QString &failureText);

    WindowServices m_services;

    QLineEdit *eDataDir = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QLineEdit *ePdfDir = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QCheckBox *cbCloseGraphs = nullptr;
    QCheckBox *cbDelFiles = nullptr;
    QCheckBox *cbExcelFormat = nullptr;
    QLineEdit *eARPath = nullptr;
    QPushButton *SpeedButton3 = nullptr;
};

} // namespace th
