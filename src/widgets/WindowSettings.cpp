/*
 * Loads or saves a window through the same walk over it and its children; saving first switches
 * the store to saving.
 */
#include "widgets/WindowSettings.h"

#include "widgets/TIniParameters.h"

#include <QWidget>

namespace th {

void loadFormSettings(TIniParameters &ini, QWidget *form)
{
    ini.manageWithchildren(form);
}

void saveFormSettings(TIniParameters &ini, QWidget *form)
{
    ini.setSaving(true);
    ini.manageWithchildren(form);
}

} // namespace th
