/*
 * Keeps the events of a run in memory in the order they are added and passes each to one listener.
 * A new listener first gets the stored events, then later ones as add stores them.
 */
#include "hosts/headless/EventLog.h"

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
    // set does not look for an equal key, so a field named "t" would appear twice.
    for (const auto& [key, value] : fields.members()) out.set(key, value);
    return out;
}

void EventLog::setListener(Listener listener) {
    listener_ = std::move(listener);
    if (!listener_) return;
    for (const Event& event : events_) listener_(event);
}

void EventLog::add(const std::string& name, json::Value fields) {
    Event event;
    // Without a clock the event keeps its defaults, frame 0 and time 0.
    if (clock_) clock_(event.frame, event.t);
    event.name = name;
    event.fields = std::move(fields);
    events_.push_back(std::move(event));
    if (listener_) listener_(events_.back());
}

std::vector<Event> EventLog::named(const std::string& name) const {
    std::vector<Event> out;
    for (const auto& event : events_) {
        if (event.name == name) out.push_back(event);
    }
    return out;
}

}  // namespace lantag::headless
