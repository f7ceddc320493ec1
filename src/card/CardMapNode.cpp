/*
 * Converts a block node's header sector into a byte offset within the data file.
 */
#include "card/CardMapNode.h"

#include "card/CardFileLayout.h"

namespace th {

qint64 CardMapNode::headerPosition() const
{
    return headerSector * cardfile::kSectorSize;
}

} // namespace th
