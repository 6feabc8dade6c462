// A trace that waits for its reader: after each flush of standard output (the headless
// driver flushes its trace there once an event), the process waits until its reader has
// written one byte to the file descriptor LANTAG_TRACE_ACK_FD. The reader so holds the game
// at any event it likes, before the rest of that frame runs: tools/kill-test kills it there.
// Unset, it changes nothing. A reader that closes its end lets the process run freely again;
// one that says nothing for a few seconds is not waited for any longer.
// Loaded with LD_PRELOAD, it stands in front of the C library's fflush.
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

using FlushFunction = int (*)(FILE*);

constexpr int kPatienceMs = 5000;

int ackFd() {
    static int fd = [] {
        const char* text = std::getenv("LANTAG_TRACE_ACK_FD");
        return text ? static_cast<int>(std::strtol(text, nullptr, 10)) : -1;
    }();
    return fd;
}

/// Waits for one byte from the reader; stops waiting for good when it is gone or silent.
void waitForReader() {
    static bool readerGone = false;
    if (readerGone || ackFd() < 0) return;
    pollfd p{ackFd(), POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&p, 1, kPatienceMs);
    } while (ready < 0 && errno == EINTR);
    char byte = 0;
    if (ready <= 0 || read(ackFd(), &byte, 1) != 1) readerGone = true;
}

}  // namespace

extern "C" int fflush(FILE* stream) {
    static const auto real = reinterpret_cast<FlushFunction>(dlsym(RTLD_NEXT, "fflush"));
    const int result = real(stream);
    if (stream == stdout) waitForReader();
    return result;
}
