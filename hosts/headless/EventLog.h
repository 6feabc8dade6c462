#pragma once
// What the game did, in the order it happened: scene entries and exits, sounds, music, host
// calls, message boxes, store writes and flushes, warnings. The trace writes these events
// as JSON lines and the test fixture reads them back.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/headless/Json.h"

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
    const std::vector<Event>& events() const { return events_; }
    /// Events of one kind, in order.
    std::vector<Event> named(const std::string& name) const;
    void clear() { events_.clear(); }

private:
    Clock clock_;
    Listener listener_;
    std::vector<Event> events_;
};

}  // namespace lantag::headless
