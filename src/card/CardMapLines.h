#pragma once

#include "card/CardMapNode.h"

#include <QList>
#include <QStringList>

namespace th {

// The card map as text lines: each node on its own line in tree order,
// indented by two spaces per level; a block line ends with " [не записан]"
// for a block not yet recorded and " [нет в базе]" for an instrument without
// a database file.
QStringList cardMapLines(const QList<CardMapNode> &nodes);

} // namespace th
