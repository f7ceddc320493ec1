#pragma once

#include "app/SettingKeys.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace th {

class RadioGroup;
class Settings;

// Shows a setting in its control and keeps the setting up to date with every
// change the control makes: the control edits the setting, it never holds it.
void bindText(QLineEdit *edit, Settings &settings, Setting setting);
void bindFlag(QCheckBox *box, Settings &settings, Setting setting);
// The spin box keeps the value within its range.
void bindInteger(QSpinBox *spin, Settings &settings, Setting setting);
// Beyond the items selects the last one; below 0 selects none.
void bindIndex(RadioGroup *group, Settings &settings, Setting setting);

} // namespace th
