#pragma once
// A fixture for the shell's tests: the engine as the headless host makes it (no drawing unless
// asked, recording audio and host, a SQLite store in a temporary file), with what the game
// does to the store and the audio written down in one timeline:
//     "set LantagGamePlayed=1", "flush", "preload_music TovikLoaderBGMusic.mp3",
//     "preload_sound <full path>", "music_pause", ...

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/record/RecordingAudio.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/director/Director.h"
#include "platform/engine/Engine.h"
#include "platform/host/record/RecordingHost.h"
#include "platform/store/BufferedStore.h"

namespace lantag::test {

inline std::string describe(const platform::StoredValue& value) {
    switch (value.type) {
    case platform::StoredValue::Type::Int: return std::to_string(value.number);
    case platform::StoredValue::Type::Bool: return value.number ? "true" : "false";
    case platform::StoredValue::Type::String: return "\"" + value.text + "\"";
    }
    return "?";
}

class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        char pattern[] = "/tmp/lantag-shell-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) throw std::runtime_error("cannot make a temporary folder");
        folder_ = made;
        storePath_ = folder_ + "/lantag.db";
    }
    ~ShellTest() override {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    /// Starts the engine on the store file (a second call after `stop` is a relaunch).
    void start(platform::EngineConfig::Video video = platform::EngineConfig::Video::None) {
        platform::EngineConfig config;
        config.assetDirs = {LANTAG_TEST_ASSETS};
        config.video = video;
        config.accelerated = false;  // the software renderer: no GL driver loaded and unloaded
        config.audio = platform::EngineConfig::AudioBackend::Record;
        config.store = platform::EngineConfig::StoreBackend::Sqlite;
        config.storePath = storePath_;
        config.host = platform::EngineConfig::HostBackend::Record;
        engine_ = std::make_unique<platform::Engine>(config);
        engine_->store().setListener([this](const platform::StoreEvent& e) {
            if (e.kind == platform::StoreEvent::Kind::Flush) {
                timeline_.push_back("flush");
            } else {
                timeline_.push_back("set " + e.key + "=" + describe(e.value));
            }
        });
        audio().setListener([this](const platform::AudioEvent& e) {
            std::string line = platform::audioEventName(e.kind);
            if (!e.file.empty()) line += " " + e.file;
            timeline_.push_back(line);
        });
    }
    /// Ends the run: the director and every backend go, the store file stays.
    void stop() {
        if (!engine_) return;
        engine_->store().setListener({});
        audio().setListener({});
        engine_.reset();
        platform::ReleasePool::instance().drain();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) director().stepFrame();
    }

    /// A plain first scene (start-up does not depend on the splash).
    static platform::Scene* plainScene() { return platform::Scene::create(); }

    platform::Director& director() { return engine_->director(); }
    platform::BufferedStore& store() { return engine_->store(); }
    platform::RecordingAudio& audio() { return *engine_->recordingAudio(); }
    platform::RecordingHost& host() { return *engine_->recordingHost(); }
    platform::Engine& engine() { return *engine_; }

    /// The timeline lines that start with `prefix`.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : timeline_) {
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }

    std::string folder_;
    std::string storePath_;
    std::vector<std::string> timeline_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace lantag::test
