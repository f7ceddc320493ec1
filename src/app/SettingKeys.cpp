/*
 * Builds the settings file's key list from two sources: a table that pairs each Setting with its
 * key, type and designed value, and per-window geometry keys made from four suffixes. settingKeys
 * interleaves ranges of that table with window geometry in a fixed order, and keyOf maps a Setting
 * back to its key. Each of these results is built once, on first call, in a function-local static.
 */
#include "app/SettingKeys.h"

#include <QHash>

namespace th {

namespace {

// Order of the four geometry keys each window gets; Settings::geometry reads them back by the same
// suffix strings.
const char *const kGeometrySuffixes[] = {".Top", ".Left", ".Height", ".Width"};

struct NamedSetting
{
    Setting setting;
    SettingKey key;
};

// The settings by name, in the order of a new settings file.
const QList<NamedSetting> &namedSettings()
{
    // Each of the 22 Setting values appears here exactly once, and addNamed's ranges rely on this
    // row order, not on the enum's order.
    static const QList<NamedSetting> settings = {
        {Setting::NewTHLocation, {QStringLiteral("eTHLocationN.text"), SettingType::Text, QString()}},
        {Setting::NewTHCompany, {QStringLiteral("eCompanyN.text"), SettingType::Text, QString()}},
        {Setting::NewTHPerson, {QStringLiteral("eRespPersonN.text"), SettingType::Text, QString()}},
        {Setting::DataDir, {QStringLiteral("eDataDir.text"), SettingType::Text, QStringLiteral("Data")}},
        {Setting::PdfDir, {QStringLiteral("ePdfDir.text"), SettingType::Text, QStringLiteral("TmpPdf")}},
        {Setting::ViewerPath, {QStringLiteral("eARPath.text"), SettingType::Text, kDesktopPdfHandler}},
        {Setting::CloseViewers, {QStringLiteral("cbCloseGraphs.checked"), SettingType::Flag, true}},
        {Setting::DeleteFiles, {QStringLiteral("cbDelFiles.checked"), SettingType::Flag, true}},
        {Setting::ExcelFormat, {QStringLiteral("cbExcelFormat.checked"), SettingType::Flag, false}},
        {Setting::ActivePage, {QStringLiteral("sePage.Value"), SettingType::Integer, 0}},
        {Setting::THLocation, {QStringLiteral("eTHLocation.text"), SettingType::Text, QString()}},
        {Setting::Company, {QStringLiteral("eCompany.text"), SettingType::Text, QString()}},
        {Setting::RespPerson, {QStringLiteral("eRespPerson.text"), SettingType::Text, QString()}},
        {Setting::Sensor, {QStringLiteral("rgSensor.ItemIndex"), SettingType::Integer, 0}},
        {Setting::HumidityShown, {QStringLiteral("cbHumOn.checked"), SettingType::Flag, true}},
        {Setting::ManyWindows, {QStringLiteral("cbManyWindows.checked"), SettingType::Flag, false}},
        {Setting::LastDays, {QStringLiteral("seLastDays.Value"), SettingType::Integer, 7}},
        {Setting::StartPageNumber, {QStringLiteral("seStartPageNum.Value"), SettingType::Integer, 1}},
        {Setting::CardFileSize, {QStringLiteral("seSize.Value"), SettingType::Integer, 50}},
        {Setting::GraphDate, {QStringLiteral("GraphDate"), SettingType::DayNumber, QVariant()}},
        {Setting::FirstDate, {QStringLiteral("FirstDate"), SettingType::DayNumber, QVariant()}},
        {Setting::LastDate, {QStringLiteral("LastDate"), SettingType::DayNumber, QVariant()}},
    };
    return settings;
}

// Geometry keys carry no designed value, so a window absent from the file reads as an invalid
// value.
void addGeometry(QList<SettingKey> &keys, const QString &window)
{
    for (const char *suffix : kGeometrySuffixes)
        keys.append({geometryKey(window, suffix), SettingType::Geometry, QVariant()});
}

// Appends the rows from first through last inclusive, in table order; DataDir to CardFileSize
// gives 16 rows. If last comes before first in the table, nothing is appended.
void addNamed(QList<SettingKey> &keys, Setting first, Setting last)
{
    bool inside = false;
    for (const NamedSetting &named : namedSettings()) {
        inside = inside || named.setting == first;
        if (inside)
            keys.append(named.key);
        // Tested after the append so that last itself is included.
        if (named.setting == last)
            return;
    }
}

} // namespace

// The same six windows that settingKeys gives geometry keys to.
const QStringList &persistedWindows()
{
    static const QStringList windows = {
        QStringLiteral("fSDMap"), QStringLiteral("fFileStruct"), QStringLiteral("fDetailedTable"),
        QStringLiteral("fNewTH"), QStringLiteral("fFormat"),     QStringLiteral("fMain"),
    };
    return windows;
}

QString geometryKey(const QString &window, const char *suffix)
{
    return window + QLatin1String(suffix);
}

const QList<SettingKey> &settingKeys()
{
    // The order in which the windows stored themselves at exit, each window's
    // controls before its own geometry: a new file reads as it always has.
    static const QList<SettingKey> keys = [] {
        // The three named ranges together cover all 22 table rows, and the six windows add 24
        // geometry keys, 46 keys in all.
        QList<SettingKey> all;
        addGeometry(all, QStringLiteral("fSDMap"));
        addGeometry(all, QStringLiteral("fFileStruct"));
        addGeometry(all, QStringLiteral("fDetailedTable"));
        addNamed(all, Setting::NewTHLocation, Setting::NewTHPerson);
        addGeometry(all, QStringLiteral("fNewTH"));
        addGeometry(all, QStringLiteral("fFormat"));
        addNamed(all, Setting::DataDir, Setting::CardFileSize);
        addGeometry(all, QStringLiteral("fMain"));
        addNamed(all, Setting::GraphDate, Setting::LastDate);
        return all;
    }();
    return keys;
}

const QString &keyOf(Setting setting)
{
    static const QHash<Setting, QString> keys = [] {
        QHash<Setting, QString> byName;
        for (const NamedSetting &named : namedSettings())
            byName.insert(named.setting, named.key.key);
        return byName;
    }();
    // Every Setting has a row in the table, so find always lands on an entry, and the returned
    // reference stays valid for the program's life.
    return *keys.find(setting);
}

} // namespace th
