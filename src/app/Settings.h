#pragma once

#include "app/IniFile.h"
#include "app/SettingKeys.h"

#include <QHash>
#include <QRect>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace th {

// A window's stored position and size; a value absent from the file is none.
struct StoredGeometry
{
    std::optional<int> top;
    std::optional<int> left;
    std::optional<int> height;
    std::optional<int> width;
};

// The program's settings: every value of the settings file (section
// "General"), typed as its key says, read once when the program starts and
// written once when it ends. The windows show and edit these values; the
// command line reads them. Keys the program does not know are kept as they
// stand, and a file written by the program is written back byte for byte.
class Settings
{
public:
    // Reads the file; a missing file, key or unreadable value gives the designed value.
    explicit Settings(const QString &fileName);

    const QString &fileName() const { return m_file.fileName(); }

    // Whether the file held the setting when it was read.
    bool isStored(Setting setting) const { return m_stored.contains(keyOf(setting)); }

    QString text(Setting setting) const;
    int integer(Setting setting) const;
    bool flag(Setting setting) const;
    // None when the file holds no day, or 0.
    std::optional<int> dayNumber(Setting setting) const;

    void setText(Setting setting, const QString &value);
    void setInteger(Setting setting, int value);
    void setFlag(Setting setting, bool value);
    void setDayNumber(Setting setting, int day);

    StoredGeometry geometry(const QString &window) const;
    void setGeometry(const QString &window, const QRect &frame);

    // Writes every value into the file in one step; FileError when that fails.
    void save();

private:
    QVariant value(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);

    IniFile m_file;
    QHash<QString, QVariant> m_values;
    QSet<QString> m_stored;
};

} // namespace th
