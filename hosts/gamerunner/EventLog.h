#pragma once
// What the game did, in the order it happened: scene entries and exits, sounds, music, host
// calls, message boxes, store writes and flushes, warnings. The trace writes these events
// as JSON lines and the test fixture reads them back. A long run need not keep them: with
// keeping off, each event goes to the listener and only the last few stay (in a fixed ring).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/gamerunner/Json.h"

namespace lantag::headless {

struct Event {
    uint64_t frame = 0;  // the frame it happened in, from 0
    double t = 0;        // game time in seconds
    std::string name;    // "scene", "sound", "set", ...
    json::Value fields = json::Value::object();

    /// A string field, or "" when it has none.
    std::string text(const std::string& field) const;
    /// The event as one JSON object: t, frame, event, then its own fields.
    json::Value toJson() const;
};

class EventLog {
public:
    using Clock = std::function<void(uint64_t& frame, double& t)>;
    using Listener = std::function<void(const Event&)>;

    /// Where events get their frame and time from.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    /// Called with every event as it is added (the trace writes it out at once); first
    /// called with the events added before it was set (what the engine said while the
    /// runner was being made).
    void setListener(Listener listener);

    /// Adds an event stamped with the current frame and time.
    void add(const std::string& name, json::Value fields = json::Value::object());
    /// Whether `events()` keeps every event (the default); off, it stays empty.
    void setKeeping(bool keep);
    const std::vector<Event>& events() const { return events_; }
    /// How many events were added so far.
    uint64_t added() const { return added_; }
    /// The events added after the first `count` (at most the last kRecent, oldest first),
    /// whether kept or not.
    std::vector<Event> since(uint64_t count) const;
    static constexpr std::size_t kRecent = 32;
    /// Events of one kind, in order.
    std::vector<Event> named(const std::string& name) const;
    void clear() { events_.clear(); }

private:
    Clock clock_;
    Listener listener_;
    bool keeping_ = true;
    std::vector<Event> events_;
    std::array<Event, kRecent> recent_;
    uint64_t added_ = 0;
};

}  // namespace lantag::headless
