#pragma once
// A store file held open by another running process, as a second copy of the game would
// hold it, for as long as this object lives.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/store/sqlite/SqliteStore.h"

namespace lantag::test {

class StoreHeldElsewhere {
public:
    /// Starts a process that opens the store at `path`, writes `coins` as the balance,
    /// flushes and waits; returns once the store is open there.
    explicit StoreHeldElsewhere(const std::string& path, int coins = 60000) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            {
                platform::SqliteStore store(path);
                store.setInt("LantagTovikCoins", coins);
                store.flush();
                const char byte = store.isHeldElsewhere() ? 0 : 1;
                if (write(ready[1], &byte, 1) != 1) _exit(2);
                pause();  // until killed
            }
            _exit(3);
        }
        ::close(ready[1]);
        char byte = 0;
        held_ = pid_ > 0 && read(ready[0], &byte, 1) == 1 && byte == 1;
        ::close(ready[0]);
    }
    ~StoreHeldElsewhere() { release(); }
    StoreHeldElsewhere(const StoreHeldElsewhere&) = delete;
    StoreHeldElsewhere& operator=(const StoreHeldElsewhere&) = delete;

    /// The other process has the store open.
    bool isHolding() const { return held_; }
    /// The other process ends (killed, as a crash would end it).
    void release() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        held_ = false;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

}  // namespace lantag::test
