#include "platform/audio/web/WebAudio.h"

#include <emscripten.h>

#include <utility>

namespace platform {
namespace {

// The page's sound: one AudioContext made at the first tap, click or key (before then the
// browser would keep it silent and say so), decoded buffers by file, and the one music track.
// `music` is what the game asked for (file, loop, paused, where it stands); `playing` the
// source that sounds it now.
EM_JS(void, lantag_audio_install, (), {
    if (Module.lantagAudio) return;
    var audio = {
        context: null,
        buffers: {},
        pending: {},
        preloaded: [],
        music: null,
        playing: null,
        warned: {}
    };
    Module.lantagAudio = audio;
    audio.warnOnce = function(path, why) {
        if (audio.warned[path]) return;
        audio.warned[path] = true;
        console.warn('[warning] audio: sound file "' + path + '" cannot be played (' + why + '); it plays as silence');
    };
    audio.decode = function(path, then) {
        if (audio.buffers[path]) { then(audio.buffers[path]); return; }
        if (!audio.context) return;
        if (audio.pending[path]) { audio.pending[path].push(then); return; }
        var bytes;
        try {
            bytes = FS.readFile(path);
        } catch (e) {
            audio.warnOnce(path, 'it cannot be read');
            return;
        }
        audio.pending[path] = [then];
        var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        audio.context.decodeAudioData(copy).then(function(buffer) {
            audio.buffers[path] = buffer;
            var waiting = audio.pending[path];
            delete audio.pending[path];
            waiting.forEach(function(fn) { fn(buffer); });
        }, function() {
            delete audio.pending[path];
            audio.warnOnce(path, 'the browser cannot decode it');
        });
    };
    audio.stopSource = function() {
        if (!audio.playing) return;
        var source = audio.playing.source;
        audio.playing = null;
        source.onended = null;
        try { source.stop(); } catch (e) {}
    };
    // Starts the track the game asked for, from where it stands.
    audio.sound = function() {
        var music = audio.music;
        if (!audio.context || !music || music.paused || music.ended || audio.playing) return;
        audio.decode(music.path, function(buffer) {
            if (audio.music !== music || music.paused || music.ended || audio.playing) return;
            var source = audio.context.createBufferSource();
            source.buffer = buffer;
            source.loop = music.loop;
            source.connect(audio.context.destination);
            var offset = music.loop ? music.offset % buffer.duration : Math.min(music.offset, buffer.duration);
            audio.playing = { source: source, music: music, startedAt: audio.context.currentTime - offset };
            source.onended = function() {
                if (audio.playing && audio.playing.source === source) {
                    audio.playing = null;
                    music.ended = true;
                }
            };
            source.start(0, offset);
        });
    };
    // Made, or resumed when the browser or the phone suspended it, on a gesture that lets a
    // page make sound (a finger lifted, a click, a key: a finger put down does not count).
    audio.start = function() {
        if (audio.context) {
            if (audio.context.state !== 'running' && audio.context.state !== 'closed') audio.resume();
            return;
        }
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        audio.context = new Context();
        if (audio.context.state !== 'running') audio.resume();
        audio.sound();
        // The sounds asked for ahead are read one at a time, not all within the gesture's task.
        var ahead = audio.preloaded.slice();
        (function next() {
            if (ahead.length === 0) return;
            audio.decode(ahead.shift(), function() {});
            setTimeout(next, 20);
        })();
    };
    audio.resume = function() {
        var resumed = audio.context.resume();
        if (resumed && resumed.catch) resumed.catch(function() {});  // the next gesture tries again
    };
    ['pointerup', 'touchend', 'click', 'keydown'].forEach(function(kind) {
        window.addEventListener(kind, audio.start, { capture: true });
    });
    // A hidden page suspends its context, so the phone may turn its sound output off; back
    // from the background it resumes (a phone may have suspended it meanwhile as well).
    document.addEventListener('visibilitychange', function() {
        if (!audio.context || audio.context.state === 'closed') return;
        if (document.hidden) {
            var suspended = audio.context.suspend();
            if (suspended && suspended.catch) suspended.catch(function() {});
        } else {
            audio.resume();  // after the suspension, even one still under way
        }
    });
});

EM_JS(void, lantag_audio_preload, (const char* path), {
    var audio = Module.lantagAudio;
    var file = UTF8ToString(path);
    if (audio.preloaded.indexOf(file) < 0) audio.preloaded.push(file);
    audio.decode(file, function() {});
});

EM_JS(void, lantag_audio_play_effect, (const char* path), {
    var audio = Module.lantagAudio;
    if (!audio.context) return;
    audio.decode(UTF8ToString(path), function(buffer) {
        var source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.connect(audio.context.destination);
        source.start();
    });
});

EM_JS(void, lantag_audio_play_music, (const char* path, int loop), {
    var audio = Module.lantagAudio;
    audio.stopSource();
    audio.music = { path: UTF8ToString(path), loop: loop !== 0, paused: false, ended: false, offset: 0 };
    audio.sound();
});

EM_JS(void, lantag_audio_stop_music, (), {
    var audio = Module.lantagAudio;
    audio.stopSource();
    audio.music = null;
});

EM_JS(void, lantag_audio_pause_music, (), {
    var audio = Module.lantagAudio;
    var music = audio.music;
    if (!music || music.paused) return;
    if (audio.playing) {
        music.offset = audio.context.currentTime - audio.playing.startedAt;
        audio.stopSource();
    }
    music.paused = true;
});

EM_JS(void, lantag_audio_resume_music, (), {
    var audio = Module.lantagAudio;
    if (!audio.music || !audio.music.paused) return;
    audio.music.paused = false;
    audio.sound();
});

EM_JS(int, lantag_audio_music_playing, (), {
    var music = Module.lantagAudio.music;
    return music && !music.ended ? 1 : 0;
});

}  // namespace

WebAudio::WebAudio(PathResolver resolve) : resolve_(std::move(resolve)) { lantag_audio_install(); }

WebAudio::~WebAudio() { lantag_audio_stop_music(); }

bool WebAudio::mayArrive(const std::string& file) const {
    return filesArriving_ && resolve_ && resolve_(file).empty();
}

std::string WebAudio::soundFile(const std::string& file) const {
    return mayArrive(file) ? std::string() : findSoundFile(resolve_, file);
}

void WebAudio::preloadBackgroundMusic(const std::string& file) { preloadEffect(file); }

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
    musicWaiting_.reset();
    if (mayArrive(file)) {
        lantag_audio_stop_music();
        musicWaiting_ = Track{file, loop};
        return;
    }
    const std::string path = findSoundFile(resolve_, file);
    if (path.empty()) {
        lantag_audio_stop_music();
        return;
    }
    lantag_audio_play_music(path.c_str(), loop ? 1 : 0);
}

void WebAudio::stopBackgroundMusic() {
    musicWaiting_.reset();
    lantag_audio_stop_music();
}
void WebAudio::pauseBackgroundMusic() {
    if (musicWaiting_) musicWaiting_->paused = true;
    lantag_audio_pause_music();
}
void WebAudio::resumeBackgroundMusic() {
    if (musicWaiting_) musicWaiting_->paused = false;
    lantag_audio_resume_music();
}
bool WebAudio::isBackgroundMusicPlaying() const { return musicWaiting_ || lantag_audio_music_playing() != 0; }

void WebAudio::preloadEffect(const std::string& file) {
    if (mayArrive(file)) {
        preloadsWaiting_.push_back(file);
        return;
    }
    const std::string path = findSoundFile(resolve_, file);
    if (!path.empty()) lantag_audio_preload(path.c_str());
}

void WebAudio::playEffect(const std::string& file) {
    const std::string path = soundFile(file);
    if (!path.empty()) lantag_audio_play_effect(path.c_str());
}

void WebAudio::filesArrived(bool more) {
    filesArriving_ = more;
    std::vector<std::string> preloads;
    preloads.swap(preloadsWaiting_);
    for (const std::string& file : preloads) preloadEffect(file);
    if (musicWaiting_) {
        const Track track = *musicWaiting_;
        playBackgroundMusic(track.file, track.loop);
        if (musicWaiting_) {
            musicWaiting_->paused = track.paused;
        } else if (track.paused) {
            lantag_audio_pause_music();
        }
    }
}

}  // namespace platform
