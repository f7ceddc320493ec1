#pragma once

#include <cstdint>

// One entry of the power-cut recorder's log: this head, then pathBytes of
// the path, secondPathBytes of the second path (the new name of a rename or
// link) and dataBytes of written data. Paths are absolute.
namespace powercut {

enum class Kind : std::uint32_t {
    Create = 1, // a new file under path
    Write,      // dataBytes at offset of the file inode (path names it)
    SetSize,    // the file inode cut or extended to length
    SyncFile,   // fsync or fdatasync of the file inode
    SyncFolder, // fsync of the folder path
    SyncAll,    // syncfs or sync
    Rename,     // path to secondPath
    Link,       // path also as secondPath
    Unlink,     // path removed
};

struct Record
{
    Kind kind;
    std::uint32_t pathBytes;
    std::uint32_t secondPathBytes;
    std::uint32_t reserved;
    std::uint64_t inode;
    std::int64_t offset;
    std::int64_t length;
    std::uint64_t dataBytes;
};

} // namespace powercut
