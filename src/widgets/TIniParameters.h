#pragma once

#include "app/IniFile.h"
#include "app/SettingsLocation.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QObject;
class QSpinBox;
class QWidget;

namespace th {

class RadioGroup;

// The program's settings store over one ini file. Besides typed values it
// stores and loads controls by their object names: a single-line edit under
// name + ".text", a radio group under ".ItemIndex", a check box under
// ".checked", a spin box under ".Value" and a window under ".Top", ".Left",
// ".Height" and ".Width". `saving` sets the direction of manage().
class TIniParameters
{
public:
    explicit TIniParameters(const QString &fileName);

    IniFile &inifile() { return m_iniFile; }
    const IniFile &inifile() const { return m_iniFile; }

    bool saving() const { return m_saving; }
    void setSaving(bool saving) { m_saving = saving; }

    // Typed values: get() leaves the variable as it is when the key is absent or unreadable.
    void put(int i, const QString &ident, const QString &section = kSettingsSection);
    void put(bool b, const QString &ident, const QString &section = kSettingsSection);
    void put(double r, const QString &ident, const QString &section = kSettingsSection);
    void put(const QString &s, const QString &ident, const QString &section = kSettingsSection);
    void put(const char *, const QString &, const QString & = kSettingsSection) = delete;
    void get(int &i, const QString &ident, const QString &section = kSettingsSection) const;
    void get(bool &b, const QString &ident, const QString &section = kSettingsSection) const;
    void get(double &r, const QString &ident, const QString &section = kSettingsSection) const;
    void get(QString &s, const QString &ident, const QString &section = kSettingsSection) const;

    // Controls: an empty ident means the key formed from the control's object
    // name; for a window a non-empty ident takes the place of that name.
    void put(const QLineEdit *edit, const QString &ident = {}, const QString &section = kSettingsSection);
    void put(const RadioGroup *group, const QString &ident = {}, const QString &section = kSettingsSection);
    void put(const QCheckBox *box, const QString &ident = {}, const QString &section = kSettingsSection);
    void put(const QSpinBox *spin, const QString &ident = {}, const QString &section = kSettingsSection);
    void put(const QWidget *window, const QString &ident = {}, const QString &section = kSettingsSection);
    void get(QLineEdit *edit, const QString &ident = {}, const QString &section = kSettingsSection) const;
    void get(RadioGroup *group, const QString &ident = {}, const QString &section = kSettingsSection) const;
    void get(QCheckBox *box, const QString &ident = {}, const QString &section = kSettingsSection) const;
    void get(QSpinBox *spin, const QString &ident = {}, const QString &section = kSettingsSection) const;
    // Loads a window's geometry: a top (left) beyond the screen height (width)
    // minus 20 becomes half of it, a height or width below 50 becomes 50.
    void get(QWidget *window, const QString &ident = {}, const QString &section = kSettingsSection) const;

    // Stores (saving) or loads one object when it is of a persisted kind.
    void manage(QObject *object, const QString &section = kSettingsSection);
    // Does manage() for every descendant of `object`, children before their
    // parent, and then for `object` itself. Qt's own inner objects (no name,
    // or a name starting with "qt_") are never stored.
    void manageWithchildren(QObject *object, const QString &section = kSettingsSection);

private:
    IniFile m_iniFile;
    bool m_saving = false;
};

} // namespace th
