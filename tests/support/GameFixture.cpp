/*
 * Drives a headless game for a test and turns what it recorded into plain lists that are easy to
 * compare. The constructor ties a temporary store file to a runner through `options_`, and
 * `relaunch` builds a new runner from the same options, so stored values carry over while the
 * recorded events start afresh. Node lookups filter the running scene through `findAll`, and the
 * event readers filter the runner's log, keeping its order. Misuse, such as confirming with no box
 * open, is reported as a non-fatal failure, so the test carries on after it.
 */
#include "tests/support/GameFixture.h"

#include "hosts/gamerunner/NodeDump.h"

namespace lantag::test {

// The file comes first because the runner is built from options that already hold its path.
GameFixture::GameFixture() : storeFile_(std::make_unique<headless::TemporaryStoreFile>()) {
    options_.storeFile = storeFile_->path();
    game_ = std::make_unique<headless::GameRunner>(options_);
}

// Ends the runner while the options and the temporary file still exist.
GameFixture::~GameFixture() { game_.reset(); }

// The reset has to come first: assignment alone would build the new runner while the old one still
// had the same store file. Node and scene pointers taken earlier belong to the old run and must
// not be used afterwards.
void GameFixture::relaunch() {
    game_.reset();
    game_ = std::make_unique<headless::GameRunner>(options_);
}

void GameFixture::tapNode(const platform::Node* node) {
    if (!node) {
        ADD_FAILURE() << "tapNode: no node";
        return;
    }
    // Half the content size is the centre in the node's own coordinates, (20, 10) for a 40 x 20
    // node, whatever its anchor point.
    const platform::Size size = node->contentSize();
    tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
}

// GoogleTest's fatal assertions need a void function, so this one records a failure and returns an
// empty box.
MessageBox GameFixture::openMessageBox() const {
    if (!game_->isMessageBoxOpen()) {
        ADD_FAILURE() << "no message box is open";
        return {};
    }
    return game_->openMessageBox();
}

void GameFixture::confirm() {
    if (!game_->confirm()) ADD_FAILURE() << "confirm: no message box is open";
}

void GameFixture::decline() {
    if (!game_->decline()) ADD_FAILURE() << "decline: no message box is open";
}

// Goes by title and does not check here whether a box is open.
void GameFixture::hostConfirm(const std::string& title) {
    if (!game_->hostConfirm(title)) ADD_FAILURE() << "hostConfirm: no entry point for \"" << title << "\"";
}

std::vector<platform::Node*> GameFixture::findByKind(const std::string& kind) const {
    return findAll([&](const platform::Node* n) { return headless::kindOf(*n) == kind; });
}

// Tags need not be unique; the first match in drawing order wins.
platform::Node* GameFixture::findByTag(int tag) const {
    auto found = findAll([&](const platform::Node* n) { return n->tag() == tag; });
    return found.empty() ? nullptr : found.front();
}

// One name is tried as both frame and file. An empty name would match every node that lacks either
// of them.
std::vector<platform::Node*> GameFixture::findAllByFrame(const std::string& frameOrFile) const {
    return findAll([&](const platform::Node* n) {
        const headless::NodeLook look = headless::lookOf(*n);
        return look.frame == frameOrFile || look.file == frameOrFile;
    });
}

platform::Node* GameFixture::findByFrame(const std::string& frameOrFile) const {
    auto found = findAllByFrame(frameOrFile);
    return found.empty() ? nullptr : found.front();
}

platform::Node* GameFixture::findByText(const std::string& text) const {
    auto found = findAll([&](const platform::Node* n) {
        const headless::NodeLook look = headless::lookOf(*n);
        // Without `hasText`, a search for empty text would also match nodes that are not labels.
        return look.hasText && look.text == text;
    });
    return found.empty() ? nullptr : found.front();
}

// The frame takes precedence over the file. Null gives "", so a failed lookup can go straight into
// a comparison.
std::string GameFixture::frameOf(const platform::Node* node) {
    if (!node) return "";
    const headless::NodeLook look = headless::lookOf(*node);
    return look.frame.empty() ? look.file : look.frame;
}

std::string GameFixture::textOf(const platform::Node* node) {
    return node ? headless::lookOf(*node).text : std::string();
}

// A node's position is given in its parent's space, so the parent does the conversion; a node
// without a parent is already in world space.
platform::Vec2 GameFixture::worldPosition(const platform::Node* node) {
    if (!node) return {};
    const platform::Node* parent = node->parent();
    return parent ? parent->convertToWorldSpace(node->position()) : node->position();
}

std::string GameFixture::dump() const { return headless::json::write(game_->dumpTree()); }

std::vector<std::string> GameFixture::sounds() const {
    std::vector<std::string> out;
    for (const auto& e : events("sound")) out.push_back(e.text("file"));
    return out;
}

// Reads the full log instead of one kind at a time, because the four kinds of music event must
// keep their order relative to each other.
std::vector<MusicCall> GameFixture::music() const {
    std::vector<MusicCall> out;
    for (const auto& e : events()) {
        if (e.name == "music") {
            const auto* loop = e.fields.find("loop");
            // A missing loop field counts as false.
            out.push_back({"play", e.text("file"), loop && loop->asBool()});
        } else if (e.name == "music_stop") {
            out.push_back({"stop", "", false});
        } else if (e.name == "music_pause") {
            out.push_back({"pause", "", false});
        } else if (e.name == "music_resume") {
            out.push_back({"resume", "", false});
        }
    }
    return out;
}

std::vector<std::string> GameFixture::hostCalls() const {
    std::vector<std::string> out;
    for (const auto& e : events("host")) out.push_back(e.text("call"));
    return out;
}

std::vector<MessageBox> GameFixture::messageBoxes() const {
    std::vector<MessageBox> out;
    for (const auto& e : events("message_box")) out.push_back({e.text("title"), e.text("text")});
    return out;
}

std::vector<std::string> GameFixture::sceneEvents() const {
    std::vector<std::string> out;
    for (const auto& e : events("scene")) out.push_back(e.text("phase") + " " + e.text("name"));
    return out;
}

// Values stay JSON values because keys hold ints, bools or strings; an event without a value
// yields a default one.
std::vector<StoreWrite> GameFixture::storeWrites() const {
    std::vector<StoreWrite> out;
    for (const auto& e : events("set")) {
        const auto* value = e.fields.find("value");
        out.push_back({e.text("key"), value ? *value : headless::json::Value()});
    }
    return out;
}

int GameFixture::flushCount() const { return static_cast<int>(events("flush").size()); }

std::vector<std::string> GameFixture::warnings() const {
    std::vector<std::string> out;
    for (const auto& e : events("warning")) out.push_back(e.text("message"));
    return out;
}

// Flushes so that the value is there after a `relaunch`. The write is recorded too, so call
// `clearEvents` before checking the game's own writes.
void GameFixture::setStored(const std::string& key, int value) {
    store().setInt(key, value);
    store().flush();
}

void GameFixture::setStoredBool(const std::string& key, bool value) {
    store().setBool(key, value);
    store().flush();
}

// The separate names matter: as overloads, a string literal would convert to bool before
// std::string.
void GameFixture::setStoredString(const std::string& key, const std::string& value) {
    store().setString(key, value);
    store().flush();
}

}  // namespace lantag::test
