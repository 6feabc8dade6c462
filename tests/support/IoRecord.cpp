// A recorder of what a process asks of the disk, for the power-loss test (tools/power-loss-test,
// through LD_PRELOAD): every write, sync, truncate, rename and removal of a file inside the
// folder LANTAG_IO_FOLDER, the creation of files there and the syncs of the folder itself, in
// the order they were made, into LANTAG_IO_LOG; with LANTAG_IO_STDOUT set, the process's writes
// to standard output go in too (the driver's trace, so that each line's place among the disk's
// operations is known). Each record: a line "op path offset length" and, for writes, the bytes.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Stands in for the C library's file calls, passes each on to the real function and logs those
// that concern the watched folder. The lookup here finds the next definition after this library's
// own, which is how a wrapper reaches the real call. One shared recorder holds the log's
// descriptor and a table from descriptors to watched names: opening fills the table, closing
// clears it, and writes, syncs and truncates consult it. Its mutex is held while a record is
// written, so that records of different threads don't mix.
template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using SyncFn = int (*)(int);
using TruncFn = int (*)(int, off_t);
using RenameFn = int (*)(const char*, const char*);
using RenameAtFn = int (*)(int, const char*, int, const char*);
using UnlinkFn = int (*)(const char*);
using UnlinkAtFn = int (*)(int, const char*, int);
using CloseFn = int (*)(int);

// A descriptor at or above this still works for the process, but it is never entered in the table,
// so nothing done through it is recorded.
constexpr int kMostDescriptors = 4096;

// The methods take no lock themselves: the wrappers hold `mutex` around them. Locking again inside
// would deadlock, as the mutex is not recursive.
struct Recorder {
    std::mutex mutex;
    // Below zero means recording is off: `watchedName` and `watched` then find nothing, and the
    // wrappers only pass calls on.
    int log = -1;
    std::string folder;  // with a trailing slash
    bool stdoutToo = false;
    // Indexed by descriptor. The system hands out closed numbers again, so an entry must not
    // outlive its descriptor, or another file's writes would be logged under the old name.
    std::string paths[kMostDescriptors];  // what each watched descriptor is ("" = not watched)

    Recorder() {
        const char* logPath = std::getenv("LANTAG_IO_LOG");
        const char* watched = std::getenv("LANTAG_IO_FOLDER");
        if (!logPath || !watched) return;
        char resolved[4096];
        // The folder must exist by now, or recording stays off. It is kept with links resolved
        // because `watchedName` resolves the parents it compares with it.
        if (!realpath(watched, resolved)) return;
        folder = std::string(resolved) + "/";
        stdoutToo = std::getenv("LANTAG_IO_STDOUT") != nullptr;
        // The real function, not plain `open`: that would land in the wrapper below, which asks
        // for the recorder while it is still being constructed.
        static const OpenFn realOpen = next<OpenFn>("open");
        // The log starts empty, and O_CLOEXEC keeps its descriptor from passing to a program the
        // process executes.
        log = realOpen(logPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }

    // The watched name of a path: inside the folder, by its name there; "." the folder itself.
    std::string watchedName(const char* path, int at = AT_FDCWD) {
        if (log < 0 || !path) return {};
        std::string full;
        if (path[0] == '/') {
            full = path;
        } else {
            char base[4096];
            if (at == AT_FDCWD) {
                if (!getcwd(base, sizeof base)) return {};
                full = std::string(base) + "/" + path;
            } else if (at >= 0 && at < kMostDescriptors && !paths[at].empty()) {
                // A path relative to an open descriptor can be placed only if that descriptor is
                // itself watched. Relative to the folder's own descriptor, "a.db" becomes the
                // folder's path followed by "a.db".
                full = paths[at] == "." ? folder + path : folder + paths[at] + "/" + path;
            } else {
                return {};
            }
        }
        // Names only one level deep: the store keeps its files side by side.
        const std::size_t slash = full.find_last_of('/');
        std::string parent = full.substr(0, slash + 1);
        char resolved[4096];
        // Only the parent is resolved, since the file itself may not exist yet. If the parent
        // can't be resolved, it is compared as it was written.
        if (realpath(parent.c_str(), resolved)) parent = std::string(resolved) + "/";
        // With the folder "/tmp/io/", the path "/tmp/io" splits into "/tmp/" and "io", which
        // joined with a slash give the folder again.
        if (parent + full.substr(slash + 1) + "/" == folder) return ".";
        if (parent != folder) return {};
        return full.substr(slash + 1);
    }

    // For a write, `length` tells a reader of the log how many raw bytes follow the header line.
    // The bytes may contain newlines, so the log can't be split by lines alone.
    void record(const char* op, const std::string& name, long long offset, long long length,
                const void* bytes = nullptr) {
        // The wrapper of `write` would try to take the mutex that the caller already holds.
        static const WriteFn realWrite = next<WriteFn>("write");
        char head[8192];
        const int n = std::snprintf(head, sizeof head, "%s %s %lld %lld\n", op, name.c_str(), offset, length);
        writeAll(realWrite, head, static_cast<std::size_t>(n));
        if (bytes && length > 0) writeAll(realWrite, bytes, static_cast<std::size_t>(length));
    }

    // Goes on after a short write until all is out. A failure ends the record quietly, and the
    // watched process's own call keeps its result.
    void writeAll(WriteFn realWrite, const void* bytes, std::size_t size) {
        const char* p = static_cast<const char*>(bytes);
        while (size > 0) {
            const ssize_t done = realWrite(log, p, size);
            if (done <= 0) return;
            p += done;
            size -= static_cast<std::size_t>(done);
        }
    }

    // The pointer leads into the table, so it is good only while the lock is held and the entry
    // stays unchanged.
    const std::string* watched(int fd) {
        if (log < 0 || fd < 0 || fd >= kMostDescriptors || paths[fd].empty()) return nullptr;
        return &paths[fd];
    }

    void opened(int fd, const std::string& name, int flags) {
        if (fd < 0 || fd >= kMostDescriptors || name.empty()) return;
        paths[fd] = name;
        // The folder's descriptor is remembered for its syncs and for paths relative to it, but
        // opening it is no change on the disk.
        if (name == ".") return;
        if (flags & O_CREAT) record("create", name, 0, 0);
        if (flags & O_TRUNC) record("truncate", name, 0, 0);
    }
};

Recorder& recorder() {
    static Recorder* r = new Recorder;  // never destroyed: the process's last writes are recorded too
    return *r;
}

// Callers pass a mode only with flags that may create a file, so it is fetched from the arguments
// only then.
mode_t modeOf(int flags, va_list args) { return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0; }

int openWatched(const char* path, int at, int flags, mode_t mode, bool isAt, const char* realName) {
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    int fd;
    if (isAt) {
        static const OpenAtFn realOpenAt = next<OpenAtFn>("openat");
        fd = realOpenAt(at, path, flags, mode);
    } else {
        static OpenFn realOpen = next<OpenFn>(realName);
        fd = realOpen(path, flags, mode);
    }
    if (fd >= 0 && r.log >= 0) {
        // Clears whatever the number stood for before, even when the new file is outside the
        // folder and `opened` sets no name.
        if (fd < kMostDescriptors) r.paths[fd].clear();
        r.opened(fd, r.watchedName(path, at), flags);
    }
    return fd;
}

// A watched file comes first, so standard output redirected into the folder is logged as a write
// to that file. Otherwise it goes in under the name "-" with offset 0.
void recordWrite(int fd, const void* bytes, size_t size, long long offset) {
    Recorder& r = recorder();
    if (const std::string* name = r.watched(fd)) {
        r.record("write", *name, offset, static_cast<long long>(size), bytes);
    } else if (r.log >= 0 && r.stdoutToo && fd == STDOUT_FILENO) {
        r.record("stdout", "-", 0, static_cast<long long>(size), bytes);
    }
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openWatched(path, AT_FDCWD, flags, mode, false, "open");
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openWatched(path, AT_FDCWD, flags, mode, false, "open64");
}

extern "C" int openat(int at, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openWatched(path, at, flags, mode, true, "openat");
}

extern "C" int close(int fd) {
    static const CloseFn realClose = next<CloseFn>("close");
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Done under the lock and before the real close, so the number is free of its old name when
    // the system gives it out again.
    if (fd >= 0 && fd < kMostDescriptors) r.paths[fd].clear();
    return realClose(fd);
}

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    static const WriteFn realWrite = next<WriteFn>("write");
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Read before the write moves the position on: at position 100, a write of 20 bytes is logged
    // with offset 100 and length 20.
    const off_t at = r.watched(fd) ? lseek(fd, 0, SEEK_CUR) : 0;
    const ssize_t done = realWrite(fd, bytes, size);
    // Logs the count the system accepted, not the count asked for: if 300 of 500 bytes went out,
    // the record holds 300.
    if (done > 0) recordWrite(fd, bytes, static_cast<size_t>(done), at);
    return done;
}

static ssize_t pwriteRecorded(const char* realName, int fd, const void* bytes, size_t size, off_t offset) {
    static PwriteFn realPwrite = next<PwriteFn>(realName);
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    const ssize_t done = realPwrite(fd, bytes, size, offset);
    if (done > 0) recordWrite(fd, bytes, static_cast<size_t>(done), offset);
    return done;
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
    return pwriteRecorded("pwrite", fd, bytes, size, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t size, off_t offset) {
    return pwriteRecorded("pwrite64", fd, bytes, size, offset);
}

static int syncRecorded(const char* realName, int fd) {
    static SyncFn realFsync = next<SyncFn>("fsync");
    static SyncFn realFdatasync = next<SyncFn>("fdatasync");
    const SyncFn real = std::strcmp(realName, "fsync") == 0 ? realFsync : realFdatasync;
    const int result = real(fd);
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A failed sync is left out, as it gives no assurance that the earlier writes reached the
    // disk.
    if (const std::string* name = r.watched(fd); name && result == 0) r.record("sync", *name, 0, 0);
    return result;
}

extern "C" int fsync(int fd) { return syncRecorded("fsync", fd); }
extern "C" int fdatasync(int fd) { return syncRecorded("fdatasync", fd); }

static int truncateRecorded(const char* realName, int fd, off_t length) {
    static TruncFn realTruncate = next<TruncFn>(realName);
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    const int result = realTruncate(fd, length);
    if (const std::string* name = r.watched(fd); name && result == 0) {
        // The new length travels in the offset field: cutting a file to 4096 bytes is logged as
        // "truncate name 4096 0".
        r.record("truncate", *name, static_cast<long long>(length), 0);
    }
    return result;
}

extern "C" int ftruncate(int fd, off_t length) { return truncateRecorded("ftruncate", fd, length); }
extern "C" int ftruncate64(int fd, off_t length) { return truncateRecorded("ftruncate64", fd, length); }

extern "C" int rename(const char* from, const char* to) {
    static const RenameFn realRename = next<RenameFn>("rename");
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    const std::string a = r.watchedName(from), b = r.watchedName(to);
    const int result = realRename(from, to);
    // Logged only when both ends are in the folder. The two names share the path field, separated
    // by a tab.
    if (result == 0 && !a.empty() && !b.empty()) r.record("rename", a + "\t" + b, 0, 0);
    return result;
}

extern "C" int unlink(const char* path) {
    static const UnlinkFn realUnlink = next<UnlinkFn>("unlink");
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    const std::string name = r.watchedName(path);
    const int result = realUnlink(path);
    if (result == 0 && !name.empty()) r.record("unlink", name, 0, 0);
    return result;
}

extern "C" int unlinkat(int at, const char* path, int flags) {
    static const UnlinkAtFn realUnlinkAt = next<UnlinkAtFn>("unlinkat");
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    // With `at`, a name given relative to the watched folder's descriptor is recognised as well.
    const std::string name = r.watchedName(path, at);
    const int result = realUnlinkAt(at, path, flags);
    if (result == 0 && !name.empty()) r.record("unlink", name, 0, 0);
    return result;
}
