#pragma once

#include <QString>

namespace th {

// A text read from a card or a database file, fit to be shown: each control
// character (an escape, a line break, ...) becomes "?", so that it can neither
// steer a terminal nor break a line of a listing or a tree into two.
QString printableText(QString text);

} // namespace th
