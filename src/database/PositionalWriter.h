#pragma once

#include <QtGlobal>

namespace th {

// Something that takes bytes at a given offset: a file, or a recorder in tests.
class PositionalWriter
{
public:
    virtual ~PositionalWriter() = default;
    // Writes all size bytes at offset or throws.
    virtual void writeAt(qint64 offset, const char *data, qint64 size) = 0;
};

} // namespace th
