#pragma once
// The process may end at any moment: the host calls System.exit after the player left, or
// the system ends it while the GL thread draws. The C library then runs the libraries' exit
// handlers while the host's threads may still be inside the game. So every entry of the
// library runs as an Entry: once the process has begun to end, no entry starts any more,
// and the end waits (a short while at most) for the entries still running to return. One
// blocked in a call into the ending VM never returns, and never runs on either.
//
// What the game keeps for the whole process (the library's state, the file lookup, the fonts)
// is never destroyed, so a thread the end did not wait for finds it still there.

namespace lantag::android::processend {

/// Makes the process's end wait for the entries, once per process however often it is called.
/// Exit handlers run last registered first, so this is called once the game has its first
/// surface: it then runs before the handlers of the libraries loaded by then (the GL driver's).
/// Before that there is no game to wait for.
void watch();
/// The exit handlers registered (1 once the game has had a surface).
int handlers();

/// One entry's run on the calling thread; false (the entry does nothing) once the process
/// has begun to end. Entries may nest (a call into the host that calls back).
class Entry {
public:
    Entry();
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    explicit operator bool() const { return admitted_; }

private:
    bool admitted_ = false;
};

}  // namespace lantag::android::processend
