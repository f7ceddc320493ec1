#pragma once

class QWidget;

namespace th {

class TIniParameters;

// Loads a window's controls and geometry from the settings store (the store
// must not be saving yet).
void loadFormSettings(TIniParameters &ini, QWidget *form);

// Switches the store to saving and stores a window's controls and geometry.
void saveFormSettings(TIniParameters &ini, QWidget *form);

} // namespace th
