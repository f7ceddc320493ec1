#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace th {

// The program's settings. Each is stored under the object name of the
// control that shows it, with the control kind's suffix: users' settings
// files depend on these keys, so they never change.
enum class Setting {
    THLocation,      // "eTHLocation.text": details of the selected instrument
    Company,         // "eCompany.text"
    RespPerson,      // "eRespPerson.text"
    DataDir,         // "eDataDir.text": the data folder
    PdfDir,          // "ePdfDir.text": the PDF folder
    ViewerPath,      // "eARPath.text": the PDF viewer program
    CardFileSize,    // "seSize.Value": data file share of a new card's free space, %
    ActivePage,      // "sePage.Value": the main window's tab at exit
    LastDays,        // "seLastDays.Value": days of "Взять последние"
    StartPageNumber, // "seStartPageNum.Value": the next logbook page's number
    Sensor,          // "rgSensor.ItemIndex": 0 internal, 1 external
    HumidityShown,   // "cbHumOn.checked"
    ManyWindows,     // "cbManyWindows.checked": each document in a new viewer window
    CloseViewers,    // "cbCloseGraphs.checked": close the viewers at exit
    DeleteFiles,     // "cbDelFiles.checked": delete the generated files at exit
    ExcelFormat,     // "cbExcelFormat.checked": listings keep their tabs
    GraphDate,       // "GraphDate": day number of the graph date
    FirstDate,       // "FirstDate": written, never read
    LastDate,        // "LastDate": day number of the period's last day
    NewTHLocation,   // "eTHLocationN.text": the new-instrument dialog's texts
    NewTHCompany,    // "eCompanyN.text"
    NewTHPerson,     // "eRespPersonN.text"
};

enum class SettingType {
    Text,      // the text as it stands, read back to at most 2047 characters
    Integer,   // decimal, or hexadecimal after "0x"
    Flag,      // "1" or "0"; any non-zero integer reads as set
    DayNumber, // whole days since 1899-12-30, written as a real; none when absent or 0
    Geometry,  // one of a window's Top, Left, Height and Width; none when absent
};

// One line of the settings file: its key, its type and the designed value.
struct SettingKey
{
    QString key;
    SettingType type;
    QVariant designValue; // none for day numbers and geometry
};

// Every key of the settings file, in the order the program writes a new file.
const QList<SettingKey> &settingKeys();

// The key of a setting.
const QString &keyOf(Setting setting);

// The windows whose position (and, for some, size) the settings keep.
const QStringList &persistedWindows();
// Geometry keys of a window: name + ".Top", ".Left", ".Height", ".Width".
QString geometryKey(const QString &window, const char *suffix);

// The viewer program until start-up finds one: the desktop's handler for PDF.
inline const QString kDesktopPdfHandler = QStringLiteral("xdg-open");
// What earlier versions stored as the viewer before any was found: a Windows
// path that no Linux system has. Read as no viewer, so that start-up looks again.
inline const QString kWindowsViewerPath =
    QStringLiteral("C:\\Program Files (x86)\\Adobe\\Acrobat Reader DC\\Reader\\AcroRd32.exe");

} // namespace th
