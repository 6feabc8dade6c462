// A slow disk for durability tests: every fsync and fdatasync of the process first sleeps
// LANTAG_SYNC_DELAY_MS milliseconds (read at each call; unset or 0: no delay), then syncs.
// It also counts them, in all and on the calling thread (`lantag_syncs`).
// Loaded with LD_PRELOAD by tools/kill-test, or linked into a test ahead of the C library, it
// stands in front of the C library's own functions for every library of the process.
#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstdlib>

namespace {

using SyncFunction = int (*)(int);

std::atomic<long> allSyncs{0};
thread_local long syncsOfThisThread = 0;

void waitAsASlowDiskWould() {
    ++allSyncs;
    ++syncsOfThisThread;
    const char* text = std::getenv("LANTAG_SYNC_DELAY_MS");
    const long ms = text ? std::strtol(text, nullptr, 10) : 0;
    if (ms <= 0) return;
    timespec delay{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&delay, &delay) != 0) {
    }
}

SyncFunction next(const char* name) { return reinterpret_cast<SyncFunction>(dlsym(RTLD_NEXT, name)); }

}  // namespace

/// The syncs so far: of the whole process, or of the calling thread only.
extern "C" long lantag_syncs(int ofThisThreadOnly) { return ofThisThreadOnly ? syncsOfThisThread : allSyncs.load(); }

extern "C" int fsync(int fd) {
    static const SyncFunction real = next("fsync");
    waitAsASlowDiskWould();
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const SyncFunction real = next("fdatasync");
    waitAsASlowDiskWould();
    return real(fd);
}
