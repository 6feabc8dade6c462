#include "hosts/android/ProcessEnd.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace lantag::android::processend {
namespace {

/// How long the end waits for the entries still running.
constexpr std::chrono::milliseconds kLongestWait{250};

struct State {
    std::mutex mutex;
    std::condition_variable idle;
    int running = 0;
    bool ending = false;
    int handlers = 0;
};

State& state() {
    static State& s = *new State;  // still there for threads the end did not wait for
    return s;
}

thread_local int depth = 0;  // the calling thread's entries

void waitForEntries() {
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.ending) return;  // registered more than once: the first run waited
    s.ending = true;
    // The thread ending the process may itself be inside an entry (System.exit called from a
    // host method the game called).
    const int mine = depth;
    s.idle.wait_for(lock, kLongestWait, [&] { return s.running <= mine; });
}

}  // namespace

void watch() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        std::atexit(waitForEntries);
        ++state().handlers;
    });
}

int handlers() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.handlers;
}

Entry::Entry() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.ending) return;
    admitted_ = true;
    ++s.running;
    ++depth;
}

Entry::~Entry() {
    if (!admitted_) return;
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    --s.running;
    --depth;
    s.idle.notify_all();
}

}  // namespace lantag::android::processend
