/*
 * Stamps events with the clock's frame and time, then stores them twice over: in a ring of the
 * latest `kRecent`, and in a full list while keeping is on. A listener hears each event as it is
 * added.
 */
#include "hosts/gamerunner/EventLog.h"

#include <algorithm>

namespace lantag::headless {

std::string Event::text(const std::string& field) const {
    const json::Value* v = fields.find(field);
    return v && v->type() == json::Value::Type::String ? v->asString() : std::string();
}

json::Value Event::toJson() const {
    json::Value out = json::Value::object();
    out.set("t", t);
    out.set("frame", frame);
    out.set("event", name);
    for (const auto& [key, value] : fields.members()) out.set(key, value);
    return out;
}

void EventLog::setListener(Listener listener) {
    listener_ = std::move(listener);
    if (!listener_) return;
    // A late listener first gets the kept events, oldest first.
    for (const Event& event : events_) listener_(event);
}

void EventLog::add(const std::string& name, json::Value fields) {
    Event& event = recent_[added_++ % kRecent];
    // Clears what the reused slot held, so no old stamp survives when there is no clock.
    event = Event{};
    if (clock_) clock_(event.frame, event.t);
    event.name = name;
    event.fields = std::move(fields);
    if (keeping_) events_.push_back(event);
    if (listener_) listener_(event);
}

void EventLog::setKeeping(bool keep) {
    keeping_ = keep;
    if (!keep) events_ = {};
}

std::vector<Event> EventLog::since(uint64_t count) const {
    std::vector<Event> out;
    // Older events have been overwritten. If `kRecent` were 4 with 10 added, since(3) would return
    // events 6 to 9.
    const uint64_t first = std::max(count, added_ > kRecent ? added_ - kRecent : 0);
    for (uint64_t i = first; i < added_; ++i) out.push_back(recent_[i % kRecent]);
    return out;
}

std::vector<Event> EventLog::named(const std::string& name) const {
    std::vector<Event> out;
    for (const auto& event : events_) {
        if (event.name == name) out.push_back(event);
    }
    return out;
}

}  // namespace lantag::headless
