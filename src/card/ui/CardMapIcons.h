#pragma once

#include <QIcon>

namespace th {

// The pictures of a block node's state images, drawn in code: a new block
// (not yet recorded) is a green disc with a white plus, an instrument without
// a database file a red square with a white question mark. None for other states.
QIcon cardMapStateIcon(int stateIndex);

} // namespace th
