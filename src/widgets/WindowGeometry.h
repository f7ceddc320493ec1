#pragma once

class QWidget;

namespace th {

class Settings;

// Whether a window takes its stored size or keeps its designed one (only its position persists).
enum class StoredSize { Taken, Ignored };

// Gives a window the position and size stored under its object name. A top
// beyond the screen's height less 20 becomes half that height, a left beyond
// the width less 20 half the width; a height or width below 50 becomes 50;
// negative positions stand. A window with no stored position (a first start),
// or whose stored frame lies off every screen, is centred when it is first
// shown on the window it is opened from (the active one), else on its screen.
void restoreStoredGeometry(QWidget &window, const Settings &settings, StoredSize size);

// Puts the window's position and size into the settings, once the window has
// been shown since restoreStoredGeometry; a window never shown changes nothing.
void storeGeometry(const QWidget &window, Settings &settings);

} // namespace th
