/*
 * Ties a control to a setting. Each function loads the stored value into the control, then
 * connects the control's change signal so that each new value is written back.
 */
#include "widgets/SettingsBinding.h"

#include "app/Settings.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

namespace th {

void bindText(QLineEdit *edit, Settings &settings, Setting setting)
{
    edit->setText(settings.text(setting));
    // The lambda holds the settings by reference, so the settings must outlive the control. The
    // connection uses the control as context, so it ends with the control.
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [&settings, setting](const QString &text) { settings.setText(setting, text); });
}

void bindFlag(QCheckBox *box, Settings &settings, Setting setting)
{
    box->setChecked(settings.flag(setting));
    QObject::connect(box, &QCheckBox::toggled, box,
                     [&settings, setting](bool checked) { settings.setFlag(setting, checked); });
}

void bindInteger(QSpinBox *spin, Settings &settings, Setting setting)
{
    spin->setValue(settings.integer(setting));
    // Writing back the value the spin box accepted stores the clamped value: a stored 500 in a 0
    // to 100 box is saved as 100. The connection is made afterwards, so loading writes only this
    // once.
    settings.setInteger(setting, spin->value());
    QObject::connect(spin, &QSpinBox::valueChanged, spin,
                     [&settings, setting](int value) { settings.setInteger(setting, value); });
}

void bindIndex(RadioGroup *group, Settings &settings, Setting setting)
{
    group->setItemIndex(settings.integer(setting));
    // The same write-back for a group: a stored 9 with 3 items is saved as 2, and a negative value
    // is saved as -1.
    settings.setInteger(setting, group->itemIndex());
    QObject::connect(group, &RadioGroup::itemIndexChanged, group,
                     [&settings, setting](int index) { settings.setInteger(setting, index); });
}

} // namespace th
