/*
 * Writes the game's audio and host calls to the event log and passes them on to a backend when
 * there is one. Where a call is logged, the event is added before the backend runs, so the trace
 * shows the request ahead of anything the backend causes. Preloading and endApplication() are
 * forwarded without an event. The log and the backend are borrowed, so both must outlive these
 * objects.
 */
#include "hosts/gamerunner/Recorders.h"

namespace lantag::headless {

namespace {
json::Value fileField(const std::string& file) {
    json::Value fields = json::Value::object();
    fields.set("file", file);
    return fields;
}
}  // namespace

void TracingAudio::preloadBackgroundMusic(const std::string& file) {
    if (inner_) inner_->preloadBackgroundMusic(file);
}

void TracingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    json::Value fields = fileField(file);
    fields.set("loop", loop);
    log_.add("music", std::move(fields));
    playing_ = true;
    if (inner_) inner_->playBackgroundMusic(file, loop);
}

void TracingAudio::stopBackgroundMusic() {
    log_.add("music_stop");
    playing_ = false;
    if (inner_) inner_->stopBackgroundMusic();
}

void TracingAudio::pauseBackgroundMusic() {
    log_.add("music_pause");
    if (inner_) inner_->pauseBackgroundMusic();
}

void TracingAudio::resumeBackgroundMusic() {
    log_.add("music_resume");
    if (inner_) inner_->resumeBackgroundMusic();
}

bool TracingAudio::isBackgroundMusicPlaying() const {
    // A backend's own answer wins; without one, the flag left by the last play or stop stands in.
    return inner_ ? inner_->isBackgroundMusicPlaying() : playing_;
}

void TracingAudio::preloadEffect(const std::string& file) {
    if (inner_) inner_->preloadEffect(file);
}

void TracingAudio::playEffect(const std::string& file) {
    log_.add("sound", fileField(file));
    if (inner_) inner_->playEffect(file);
}

void TracingHost::showMessageBox(const std::string& text, const std::string& title) {
    json::Value fields = json::Value::object();
    fields.set("title", title);
    fields.set("text", text);
    log_.add("message_box", std::move(fields));
    if (inner_) inner_->showMessageBox(text, title);
    // Runs last, when the event is already logged and the backend has been told. The test matters
    // because calling an empty std::function throws.
    if (onMessageBox_) onMessageBox_(text, title);
}

void TracingHost::endApplication() {
    if (inner_) inner_->endApplication();
}

// Gives the four ad calls one shared body. `name` is only the text for the trace, while `method`
// selects what runs; the call through it is virtual, so the backend's override is reached.
void TracingHost::call(const char* name, void (platform::HostServices::*method)()) {
    json::Value fields = json::Value::object();
    fields.set("call", name);
    log_.add("host", std::move(fields));
    if (inner_) (inner_->*method)();
}

}  // namespace lantag::headless
