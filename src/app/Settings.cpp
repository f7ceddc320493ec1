/*
 * Holds every settings value in a hash keyed by its file key, loaded from the IniFile at
 * construction and written back by save. The typed getters and setters reach that hash through
 * keyOf. Day numbers and geometry stay invalid QVariants until they are read from the file or set,
 * and save leaves invalid values out.
 */
#include "app/Settings.h"

#include "app/SettingsLocation.h"

#include <QLocale>

namespace th {

namespace {

// Text, integer and flag keys fall back to the designed value inside the IniFile read; day numbers
// and geometry give an invalid value when the key is absent or its text does not parse as an
// integer.
QVariant readValue(const IniFile &file, const SettingKey &key)
{
    switch (key.type) {
    case SettingType::Text:
        return file.readString(kSettingsSection, key.key, key.designValue.toString());
    case SettingType::Integer:
        return file.readInteger(kSettingsSection, key.key, key.designValue.toInt());
    case SettingType::Flag:
        return file.readBool(kSettingsSection, key.key, key.designValue.toBool());
    case SettingType::DayNumber:
    case SettingType::Geometry:
        if (const auto text = file.value(kSettingsSection, key.key)) {
            if (const auto number = parseIniInteger(*text))
                return *number;
        }
        return {};
    }
    return {};
}

QString writtenText(const SettingKey &key, const QVariant &value)
{
    switch (key.type) {
    case SettingType::Text:
        return value.toString();
    case SettingType::Flag:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case SettingType::DayNumber:
        return IniFile::realText(value.toDouble());
    case SettingType::Integer:
    case SettingType::Geometry:
        return QString::number(value.toInt());
    }
    return {};
}

} // namespace

Settings::Settings(const QString &fileName)
    : m_file(fileName)
{
    for (const SettingKey &key : settingKeys()) {
        m_values.insert(key.key, readValue(m_file, key));
        // Presence is recorded apart from the value, so a key whose text did not parse still
        // counts as stored.
        if (m_file.value(kSettingsSection, key.key))
            m_stored.insert(key.key);
    }
}

// A key not in the hash gives an invalid QVariant.
QVariant Settings::value(const QString &key) const
{
    return m_values.value(key);
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
}

QString Settings::text(Setting setting) const
{
    return value(keyOf(setting)).toString();
}

int Settings::integer(Setting setting) const
{
    return value(keyOf(setting)).toInt();
}

bool Settings::flag(Setting setting) const
{
    return value(keyOf(setting)).toBool();
}

std::optional<int> Settings::dayNumber(Setting setting) const
{
    const QVariant day = value(keyOf(setting));
    // A stored 0 counts as no day, the same as an absent key.
    if (!day.isValid() || day.toInt() == 0)
        return std::nullopt;
    return day.toInt();
}

void Settings::setText(Setting setting, const QString &value)
{
    setValue(keyOf(setting), value);
}

void Settings::setInteger(Setting setting, int value)
{
    setValue(keyOf(setting), value);
}

void Settings::setFlag(Setting setting, bool value)
{
    setValue(keyOf(setting), value);
}

void Settings::setDayNumber(Setting setting, int day)
{
    setValue(keyOf(setting), day);
}

StoredGeometry Settings::geometry(const QString &window) const
{
    const auto stored = [&](const char *suffix) -> std::optional<int> {
        const QVariant v = value(geometryKey(window, suffix));
        return v.isValid() ? std::optional(v.toInt()) : std::nullopt;
    };
    return {stored(".Top"), stored(".Left"), stored(".Height"), stored(".Width")};
}

// Left is the frame's x and Top is its y, matching how geometry() reads them back.
void Settings::setGeometry(const QString &window, const QRect &frame)
{
    setValue(geometryKey(window, ".Top"), frame.y());
    setValue(geometryKey(window, ".Left"), frame.x());
    setValue(geometryKey(window, ".Height"), frame.height());
    setValue(geometryKey(window, ".Width"), frame.width());
}

void Settings::save()
{
    QList<std::pair<QString, QString>> lines;
    // Lines follow settingKeys order, so a new file comes out in that order.
    for (const SettingKey &key : settingKeys()) {
        const QVariant v = value(key.key);
        // A day or a window never set stays out of the file, as it was.
        if (v.isValid())
            lines.append({key.key, writtenText(key, v)});
    }
    m_file.setValues(kSettingsSection, lines);
}

} // namespace th
