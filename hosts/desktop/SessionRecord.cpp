/*
 * Two independent observers of a windowed session. InputRecorder queues what the window reports
 * and, before each frame, hands at most one input to the director while writing the matching
 * script line; frames without input are counted and written as one line. SessionTrace hooks itself
 * into the engine's log, store, scene changes, audio and host services, and writes each resulting
 * event as a line of JSON. It must be told where frames begin and end, since its event times
 * depend on that, and its destructor takes the hooks out again.
 */
#include "hosts/desktop/SessionRecord.h"

#include <cstdio>
#include <stdexcept>

#include "hosts/gamerunner/GameRunner.h"
#include "platform/core/Log.h"
#include "platform/director/Director.h"
#include "platform/engine/Engine.h"
#include "platform/store/BufferedStore.h"
#include "platform/store/KeyValueStore.h"

namespace lantag::desktop {

namespace {

// A Bool is kept in `number`, so it is compared with 0 to come out as a JSON true or false instead
// of 1 or 0.
headless::json::Value storedValueJson(const platform::StoredValue& value) {
    switch (value.type) {
        case platform::StoredValue::Type::Int: return headless::json::Value(value.number);
        case platform::StoredValue::Type::Bool: return headless::json::Value(value.number != 0);
        case platform::StoredValue::Type::String: return headless::json::Value(value.text);
    }
    return {};
}

/// A design coordinate written so that the script reads back the very same number.
std::string exact(double v) {
    // 17 significant digits are enough to give any double back unchanged; 0.1 is written as
    // 0.10000000000000001. The longest result has 24 characters (sign, 17 digits, point, "e+308"),
    // so 32 leaves room.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

}  // namespace

// --- The inputs ------------------------------------------------------------------------------

InputRecorder::InputRecorder(const std::string& path, const platform::KeyValueStore& store)
    : out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) throw std::runtime_error("--record: cannot write " + path);
    out_ << "# A session in the lantag window, as a script of the headless driver:\n"
         << "#   lantag-headless --script " << path << "\n"
         << "# plays it again on a store that holds what the session's store held:\n";
    // Written as comments in the form of `--set` arguments, so a reader can rebuild the starting
    // store by hand. They are read once, here, so the recorder has to be made before the game
    // changes the store.
    const auto entries = store.entries();
    if (entries.empty()) out_ << "#   nothing (a fresh store)\n";
    for (const auto& entry : entries) {
        out_ << "#   --set " << entry.key << "=";
        switch (entry.value.type) {
            case platform::StoredValue::Type::Int: out_ << entry.value.number; break;
            case platform::StoredValue::Type::Bool: out_ << (entry.value.number ? "true" : "false"); break;
            case platform::StoredValue::Type::String: out_ << entry.value.text; break;
        }
        out_ << "\n";
    }
}

// Quiet frames at the end of a session have no later command to bring them out. After a last input
// and 120 quiet frames, this writes the closing "frames 120".
InputRecorder::~InputRecorder() {
    writeIdle();
    out_.flush();
}

// Has to run before any command line, or the command would land too early in the script. Three
// quiet frames and then a tap give "frames 3" followed by "tap"; the tap's own frame is not in the
// count.
void InputRecorder::writeIdle() {
    if (idleFrames_ == 0) return;
    out_ << "frames " << idleFrames_ << "\n";
    idleFrames_ = 0;
}

void InputRecorder::write(const std::string& command, platform::Vec2 at) {
    writeIdle();
    out_ << command << " " << exact(at.x) << " " << exact(at.y) << "\n";
}

void InputRecorder::boxAnswered(bool confirmed) {
    // Whatever was still waiting for a frame went to the box, so the game must not get it.
    held_.clear();
    // The box took the finger the game was following: the game sees that touch cancelled
    // (the driver's `release` while a box is open), then hears the answer.
    if (touching_) held_.push_back({Kind::Cancelled, lastTouch_});
    // Queued behind the cancelled touch, if there is one. As one input goes out per frame, the
    // answer is then written one frame after the `release`.
    held_.push_back({confirmed ? Kind::Confirm : Kind::Decline, {}});
}

void InputRecorder::background() {
    writeIdle();
    out_ << "background\n";
}

void InputRecorder::foreground() {
    writeIdle();
    out_ << "foreground\n";
}

// Moves are merged at the front of the queue alone, so their order relative to other inputs holds.
// With moves to x = 10 and x = 12 and then a lift waiting, this frame takes the move to 12 and the
// next one the release.
void InputRecorder::beforeFrame(platform::Director& director) {
    // A finger that moved several times since the last frame is where it moved last.
    while (held_.size() >= 2 && held_[0].kind == Kind::Moved && held_[1].kind == Kind::Moved) held_.pop_front();
    if (held_.empty()) {
        ++idleFrames_;
        return;
    }
    const Input input = held_.front();
    held_.pop_front();
    switch (input.kind) {
        case Kind::Began:
            if (touching_) break;  // one finger at a time, as the script has
            // A press and lift at exactly the same point, both already waiting, become a single
            // "tap" within one frame. `touching_` stays false, as the touch is over by the end of
            // it. In other cases the press goes out alone and the lift follows in a later frame.
            if (!held_.empty() && held_.front().kind == Kind::Ended && held_.front().at == input.at) {
                held_.pop_front();
                director.queueTouchBegan(1, input.at);
                director.queueTouchEnded(1, input.at);
                write("tap", input.at);
                return;
            }
            touching_ = true;
            lastTouch_ = input.at;
            director.queueTouchBegan(1, input.at);
            write("press", input.at);
            return;
        case Kind::Moved:
            // A move without an accepted press is dropped, for instance when the finger slides on
            // after a box cancelled its touch. Leaving the switch counts the frame as quiet, so
            // later commands keep their place.
            if (!touching_) break;
            lastTouch_ = input.at;
            director.queueTouchMoved(1, input.at);
            write("move", input.at);
            return;
        case Kind::Ended:
            if (!touching_) break;
            touching_ = false;
            director.queueTouchEnded(1, input.at);
            write("release", input.at);
            return;
        // Needs no test of `touching_`: boxAnswered queues this kind just when a touch is under
        // way.
        case Kind::Cancelled:
            touching_ = false;
            director.queueTouchCancelled(1, input.at);
            write("release", input.at);
            return;
        case Kind::Back:
            director.queueBackKey();
            writeIdle();
            out_ << "back\n";
            return;
        // Writes the script line and queues nothing on the director.
        case Kind::Confirm:
        case Kind::Decline:
            writeIdle();
            out_ << (input.kind == Kind::Confirm ? "confirm\n" : "decline\n");
            return;
    }
    ++idleFrames_;  // an input the game never saw
}

// --- The trace -------------------------------------------------------------------------------

SessionTrace::SessionTrace(platform::Engine& engine, const std::string& path)
    : engine_(engine), out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) throw std::runtime_error("--trace: cannot write " + path);
    // Events inside a frame share the time at which it began, even if the director's clock moves
    // on during it. Between frames the clock is read directly.
    log_.setClock([this](uint64_t& frame, double& t) {
        frame = frame_;
        t = inFrame_ ? frameStart_ : engine_.director().time();
    });
    log_.setListener([this](const headless::Event& e) { out_ << headless::json::write(e.toJson()) << '\n'; });
    // The listener has already written each event to the file, so keeping them as well would let
    // memory grow with the session.
    log_.setKeeping(false);
    platform::log::resetWarnings();
    platform::log::setSink([this](platform::log::Level level, const std::string& message) {
        // Messages of the other levels are all traced under the one name "warning".
        if (level == platform::log::Level::Info) return;
        headless::json::Value fields = headless::json::Value::object();
        fields.set("message", message);
        log_.add("warning", std::move(fields));
    });
    engine_.store().setListener([this](const platform::StoreEvent& e) {
        if (e.kind == platform::StoreEvent::Kind::Flush) {
            log_.add("flush");
            return;
        }
        headless::json::Value fields = headless::json::Value::object();
        fields.set("key", e.key);
        fields.set("value", storedValueJson(e.value));
        log_.add("set", std::move(fields));
    });
    platform::Director& d = engine_.director();
    d.setSceneListener([this](platform::Scene* scene, platform::Director::ScenePhase phase) {
        headless::json::Value fields = headless::json::Value::object();
        fields.set("name", headless::GameRunner::classNameOf(scene));
        fields.set("phase", phase == platform::Director::ScenePhase::Enter ? "enter" : "exit");
        log_.add("scene", std::move(fields));
    });
    // The wrappers are given the engine's own audio and host, and the director is then pointed at
    // the wrappers, so its calls pass through the trace.
    audio_ = std::make_unique<headless::TracingAudio>(log_, &engine_.audio());
    host_ = std::make_unique<headless::TracingHost>(log_, &engine_.host(), nullptr);
    d.attach(static_cast<platform::Audio*>(audio_.get()));
    d.attach(static_cast<platform::HostServices*>(host_.get()));
}

// The listeners capture `this`, and the director points at `audio_` and `host_`. All of that must
// be undone here, before the members are destroyed, so the engine has to be still alive.
SessionTrace::~SessionTrace() {
    platform::Director& d = engine_.director();
    d.setSceneListener({});
    engine_.store().setListener({});
    platform::log::setSink({});
    d.attach(&engine_.audio());
    d.attach(&engine_.host());
    out_.flush();
}

void SessionTrace::beforeFrame() {
    frameStart_ = engine_.director().time();
    inFrame_ = true;
}

void SessionTrace::afterFrame() {
    inFrame_ = false;
    ++frame_;
}

// `frames` is the number of finished frames, as counted by afterFrame. The destructor does not add
// this event, so the owner calls it before letting go of the trace.
void SessionTrace::end() {
    headless::json::Value fields = headless::json::Value::object();
    fields.set("reason", "script");
    fields.set("frames", frame_);
    log_.add("end", std::move(fields));
}

}  // namespace lantag::desktop
