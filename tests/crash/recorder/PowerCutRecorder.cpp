// Preloaded into a program (LD_PRELOAD) by the power-cut test: passes every
// call that changes a file, a name or what is on disk through to the C
// library, and appends what it did to a log, for the files below one folder.
//   POWERCUT_ROOT  absolute path of the folder watched
//   POWERCUT_LOG   the log file (records as PowerCutLog reads them)
// Only the program's own calls through the C library are seen; that is all
// thservice makes (its Qt file classes call these functions too).
#include "PowerCutRecord.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <string>

using namespace powercut;

namespace {

// Each wrapper reaches the C library's own function through the next definition of the name after
// this library (RTLD_NEXT), so it does not call itself. The lookup is made again on every call.
template <typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void *, size_t);
using PwriteFn = ssize_t (*)(int, const void *, size_t, off_t);
using WritevFn = ssize_t (*)(int, const struct iovec *, int);
using PwritevFn = ssize_t (*)(int, const struct iovec *, int, off_t);
using Pwritev2Fn = ssize_t (*)(int, const struct iovec *, int, off_t, int);
using OpenFn = int (*)(const char *, int, ...);
using OpenatFn = int (*)(int, const char *, int, ...);
using FdFn = int (*)(int);
using FtruncateFn = int (*)(int, off_t);
using FallocateFn = int (*)(int, int, off_t, off_t);
using PathFn = int (*)(const char *);
using TwoPathFn = int (*)(const char *, const char *);
using AtFn = int (*)(int, const char *, int);
using TwoAtFn = int (*)(int, const char *, int, const char *);
using TwoAtFlagsFn = int (*)(int, const char *, int, const char *, unsigned int);
using LinkatFn = int (*)(int, const char *, int, const char *, int);
using VoidFn = void (*)();

// Held around the one writev of each record, so records from different threads follow one another
// whole in the log.
pthread_mutex_t logLock = PTHREAD_MUTEX_INITIALIZER;

// POWERCUT_ROOT is read once, on first use. When it is unset the root is empty, watched is false
// for every path, and nothing is recorded.
const std::string &root()
{
    static const std::string value = [] {
        const char *r = getenv("POWERCUT_ROOT");
        return std::string(r ? r : "");
    }();
    return value;
}

// True only for paths strictly below the root, because the character after the prefix must be '/'.
// With root "/w", "/w/a" matches, but "/w" itself and "/wx/a" do not.
bool watched(const std::string &path)
{
    return !root().empty() && path.size() > root().size() && path.compare(0, root().size(), root()) == 0
           && path[root().size()] == '/';
}

std::string linkTarget(const std::string &link)
{
    char buffer[4096];
    // readlink adds no terminator, so the result is built from the length n. A failure gives an
    // empty string, and a target longer than 4095 bytes is cut short.
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

std::string pathOfDescriptor(int fd)
{
    // The kernel's current name for the descriptor, so a file renamed after it was opened is
    // logged under its new path.
    return linkTarget("/proc/self/fd/" + std::to_string(fd));
}

// A path as the program named it, made absolute the way the kernel reads it.
std::string absolutePath(int dirfd, const char *path)
{
    // A null path gives an empty string, which watched rejects.
    if (!path)
        return {};
    if (path[0] == '/')
        return path;
    std::string base;
    // A relative path is taken from the working directory, or from the folder that dirfd currently
    // names.
    if (dirfd == AT_FDCWD) {
        char cwd[4096];
        base = getcwd(cwd, sizeof cwd) ? cwd : "";
    } else {
        base = pathOfDescriptor(dirfd);
    }
    std::string relative = path;
    // Only leading "./" parts are removed ("././a" becomes "a"). Any other dot parts stay in the
    // text that watched compares.
    while (relative.compare(0, 2, "./") == 0)
        relative.erase(0, 2);
    return base + "/" + relative;
}

// Writes the head, with the three byte counts filled in here, then the path, the second path and
// the data, in that order, as one record.
void append(const Record &record, const std::string &path, const std::string &secondPath, const void *data,
            size_t dataBytes)
{
    // The log is opened once, through the real open, so opening it does not pass through
    // OpenWatch. If POWERCUT_LOG is unset or the open fails, logFd stays -1 and every record is
    // dropped.
    static const int logFd = [] {
        const char *log = getenv("POWERCUT_LOG");
        return log ? real<OpenFn>("open")(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    if (logFd < 0)
        return;
    Record head = record;
    head.pathBytes = uint32_t(path.size());
    head.secondPathBytes = uint32_t(secondPath.size());
    head.dataBytes = dataBytes;
    const struct iovec parts[] = {
        {&head, sizeof head},
        {const_cast<char *>(path.data()), path.size()},
        {const_cast<char *>(secondPath.data()), secondPath.size()},
        {const_cast<void *>(data), dataBytes},
    };
    pthread_mutex_lock(&logLock);
    // The real writev is used, so writing the log does not come back into this library's writev
    // wrapper.
    real<WritevFn>("writev")(logFd, parts, 4);
    pthread_mutex_unlock(&logLock);
}

// path is empty unless the descriptor names a regular file or folder below the root. info is
// filled only when path is set.
struct Described
{
    std::string path;
    struct stat info = {};
};

// The watched file an open descriptor refers to; an empty path when it is not one.
Described describe(int fd)
{
    Described d;
    const std::string path = pathOfDescriptor(fd);
    // If fstat fails, or the descriptor is a pipe, socket or other kind, path stays empty and the
    // caller records nothing.
    if (watched(path) && fstat(fd, &d.info) == 0 && (S_ISREG(d.info.st_mode) || S_ISDIR(d.info.st_mode)))
        d.path = path;
    return d;
}

void recordWrite(int fd, off_t offset, const void *data, ssize_t written)
{
    // A failed call (-1) or an empty write records nothing.
    if (written <= 0)
        return;
    const Described d = describe(fd);
    // Writes whose descriptor is a folder are not recorded.
    if (d.path.empty() || !S_ISREG(d.info.st_mode))
        return;
    Record r{};
    r.kind = Kind::Write;
    r.inode = d.info.st_ino;
    r.offset = offset;
    append(r, d.path, {}, data, size_t(written));
}

// Buffers are joined until they hold at least the written count, then cut to exactly that count.
// For buffers of 4 and 6 bytes with 7 written, the record holds the 4 and the first 3 of the 6. On
// failure the loop appends nothing.
void recordGathered(int fd, off_t offset, const struct iovec *iov, int count, ssize_t written)
{
    std::string bytes;
    for (int i = 0; i < count && bytes.size() < size_t(written > 0 ? written : 0); ++i)
        bytes.append(static_cast<const char *>(iov[i].iov_base), iov[i].iov_len);
    if (written > 0)
        bytes.resize(size_t(written));
    recordWrite(fd, offset, bytes.data(), written);
}

// Records the new length itself, not the change.
void recordSize(int fd, off_t length)
{
    const Described d = describe(fd);
    if (d.path.empty())
        return;
    Record r{};
    r.kind = Kind::SetSize;
    r.inode = d.info.st_ino;
    r.length = length;
    append(r, d.path, {}, nullptr, 0);
}

void recordSync(int fd)
{
    const Described d = describe(fd);
    if (d.path.empty())
        return;
    Record r{};
    // fsync and fdatasync give the same record; its kind comes only from the descriptor's type.
    r.kind = S_ISDIR(d.info.st_mode) ? Kind::SyncFolder : Kind::SyncFile;
    r.inode = d.info.st_ino;
    append(r, d.path, {}, nullptr, 0);
}

// Carries no path or inode, and is logged whichever file system the call named.
void recordAll()
{
    Record r{};
    r.kind = Kind::SyncAll;
    append(r, {}, {}, nullptr, 0);
}

void recordNames(Kind kind, const std::string &path, const std::string &second)
{
    // Kept when either name is below the root, so a rename into or out of the folder is logged
    // with both paths.
    if (!watched(path) && !watched(second))
        return;
    Record r{};
    r.kind = kind;
    append(r, path, second, nullptr, 0);
}

// Opening with O_CREAT may make a file, and O_TRUNC empties one.
struct OpenWatch
{
    std::string path;
    bool existed = false;

    // Runs before the real open, because only then can it tell whether the name already existed.
    OpenWatch(int dirfd, const char *name, int flags)
    {
        // An open with neither O_CREAT nor O_TRUNC changes no name or size.
        if (!(flags & (O_CREAT | O_TRUNC)))
            return;
        path = absolutePath(dirfd, name);
        if (!watched(path)) {
            path.clear();
            return;
        }
        struct stat info = {};
        // lstat checks the name itself, not what a symbolic link at it points to.
        existed = lstat(path.c_str(), &info) == 0;
    }

    int done(int fd, int flags) const
    {
        if (fd < 0 || path.empty())
            return fd;
        struct stat info = {};
        // Failed opens and opens of anything but a regular file record nothing.
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
            return fd;
        Record r{};
        r.inode = info.st_ino;
        // A name that did not exist is recorded as Create even when O_TRUNC is set. An existing
        // file with O_TRUNC becomes SetSize 0. An existing file opened with O_CREAT alone records
        // nothing.
        if (!existed) {
            r.kind = Kind::Create;
            append(r, path, {}, nullptr, 0);
        } else if (flags & O_TRUNC) {
            r.kind = Kind::SetSize;
            r.length = 0;
            append(r, path, {}, nullptr, 0);
        }
        return fd;
    }
};

mode_t modeArgument(int flags, va_list args)
{
    // Open reads the variadic mode only with O_CREAT or O_TMPFILE. It is passed promoted to int,
    // hence va_arg(int).
    return (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
}

// The shared bodies of the plain and the 64-bit (and fortified) names.
ssize_t pwriteVia(const char *name, int fd, const void *data, size_t size, off_t offset)
{
    // The real call comes first, and its result is what gets recorded, so only bytes actually
    // written are logged.
    const ssize_t n = real<PwriteFn>(name)(fd, data, size, offset);
    recordWrite(fd, offset, data, n);
    return n;
}

ssize_t pwritevVia(const char *name, int fd, const struct iovec *iov, int count, off_t offset)
{
    const ssize_t n = real<PwritevFn>(name)(fd, iov, count, offset);
    recordGathered(fd, offset, iov, count, n);
    return n;
}

int openVia(const char *name, const char *path, int flags, mode_t mode)
{
    const OpenWatch watch(AT_FDCWD, path, flags);
    return watch.done(real<OpenFn>(name)(path, flags, mode), flags);
}

int openatVia(const char *name, int dirfd, const char *path, int flags, mode_t mode)
{
    const OpenWatch watch(dirfd, path, flags);
    return watch.done(real<OpenatFn>(name)(dirfd, path, flags, mode), flags);
}

int ftruncateVia(const char *name, int fd, off_t length)
{
    // Only a successful resize is recorded.
    const int result = real<FtruncateFn>(name)(fd, length);
    if (result == 0)
        recordSize(fd, length);
    return result;
}

int fallocateVia(const char *name, int fd, int mode, off_t offset, off_t length)
{
    // The size before the call is read through lseek to the end. The size is recorded only when
    // the call grows the file: a 100-byte file with offset 50 and length 100 gives SetSize 150,
    // while offset 0 and length 80 gives nothing.
    const off_t before = lseek(fd, 0, SEEK_END);
    const int result = real<FallocateFn>(name)(fd, mode, offset, length);
    if (result == 0 && !(mode & FALLOC_FL_KEEP_SIZE) && offset + length > before)
        recordSize(fd, offset + length);
    return result;
}

int syncVia(const char *name, int fd)
{
    const int result = real<FdFn>(name)(fd);
    if (result == 0)
        recordSync(fd);
    return result;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *data, size_t size)
{
    // The current position is taken before the write, since the write moves it. When lseek fails,
    // as on a pipe, nothing is recorded.
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    const ssize_t n = real<WriteFn>("write")(fd, data, size);
    if (offset >= 0)
        recordWrite(fd, offset, data, n);
    return n;
}

ssize_t pwrite(int fd, const void *data, size_t size, off_t offset)
{
    return pwriteVia("pwrite", fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void *data, size_t size, off_t offset)
{
    return pwriteVia("pwrite64", fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec *iov, int count)
{
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    const ssize_t n = real<WritevFn>("writev")(fd, iov, count);
    if (offset >= 0)
        recordGathered(fd, offset, iov, count, n);
    return n;
}

ssize_t pwritev(int fd, const struct iovec *iov, int count, off_t offset)
{
    return pwritevVia("pwritev", fd, iov, count, offset);
}

ssize_t pwritev64(int fd, const struct iovec *iov, int count, off_t offset)
{
    return pwritevVia("pwritev64", fd, iov, count, offset);
}

ssize_t pwritev2(int fd, const struct iovec *iov, int count, off_t offset, int flags)
{
    // An offset of -1 makes pwritev2 use the current position, so that position is read before the
    // call.
    const off_t at = offset == -1 ? lseek(fd, 0, SEEK_CUR) : offset;
    const ssize_t n = real<Pwritev2Fn>("pwritev2")(fd, iov, count, offset, flags);
    recordGathered(fd, at, iov, count, n);
    return n;
}

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openVia("open", path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openVia("open64", path, flags, mode);
}

// The fortified entry takes no mode and forwards to the C library's plain open.
int __open_2(const char *path, int flags)
{
    return openVia("open", path, flags, 0);
}

int __open64_2(const char *path, int flags)
{
    return openVia("open64", path, flags, 0);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openatVia("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openatVia("openat64", dirfd, path, flags, mode);
}

int __openat_2(int dirfd, const char *path, int flags)
{
    return openatVia("openat", dirfd, path, flags, 0);
}

int __openat64_2(int dirfd, const char *path, int flags)
{
    return openatVia("openat64", dirfd, path, flags, 0);
}

int creat(const char *path, mode_t mode)
{
    // Treated as open with O_WRONLY | O_CREAT | O_TRUNC, which is how it is logged.
    return openVia("open", path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int creat64(const char *path, mode_t mode)
{
    return openVia("open64", path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int ftruncate(int fd, off_t length)
{
    return ftruncateVia("ftruncate", fd, length);
}

int ftruncate64(int fd, off_t length)
{
    return ftruncateVia("ftruncate64", fd, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    return fallocateVia("fallocate", fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off_t offset, off_t length)
{
    return fallocateVia("fallocate64", fd, mode, offset, length);
}

int fsync(int fd)
{
    return syncVia("fsync", fd);
}

int fdatasync(int fd)
{
    return syncVia("fdatasync", fd);
}

int syncfs(int fd)
{
    // Recorded as SyncAll, whatever file the descriptor names, and only on success.
    const int result = real<FdFn>("syncfs")(fd);
    if (result == 0)
        recordAll();
    return result;
}

void sync()
{
    // sync returns nothing, so it is always recorded.
    real<VoidFn>("sync")();
    recordAll();
}

int rename(const char *from, const char *to)
{
    const int result = real<TwoPathFn>("rename")(from, to);
    // Names are made absolute after the call. For descriptor-relative calls, the folder
    // descriptors' paths are read at that point.
    if (result == 0)
        recordNames(Kind::Rename, absolutePath(AT_FDCWD, from), absolutePath(AT_FDCWD, to));
    return result;
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    const int result = real<TwoAtFn>("renameat")(fromDir, from, toDir, to);
    if (result == 0)
        recordNames(Kind::Rename, absolutePath(fromDir, from), absolutePath(toDir, to));
    return result;
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    const int result = real<TwoAtFlagsFn>("renameat2")(fromDir, from, toDir, to, flags);
    if (result == 0)
        recordNames(Kind::Rename, absolutePath(fromDir, from), absolutePath(toDir, to));
    return result;
}

int link(const char *from, const char *to)
{
    const int result = real<TwoPathFn>("link")(from, to);
    if (result == 0)
        recordNames(Kind::Link, absolutePath(AT_FDCWD, from), absolutePath(AT_FDCWD, to));
    return result;
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    const int result = real<LinkatFn>("linkat")(fromDir, from, toDir, to, flags);
    if (result == 0)
        recordNames(Kind::Link, absolutePath(fromDir, from), absolutePath(toDir, to));
    return result;
}

int unlink(const char *path)
{
    const int result = real<PathFn>("unlink")(path);
    if (result == 0)
        recordNames(Kind::Unlink, absolutePath(AT_FDCWD, path), {});
    return result;
}

int unlinkat(int dirfd, const char *path, int flags)
{
    const int result = real<AtFn>("unlinkat")(dirfd, path, flags);
    // Removing a folder (AT_REMOVEDIR) is not recorded.
    if (result == 0 && !(flags & AT_REMOVEDIR))
        recordNames(Kind::Unlink, absolutePath(dirfd, path), {});
    return result;
}

} // extern "C"
