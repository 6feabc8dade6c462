#pragma once
// The driver's script: one command a line, `#` starts a comment, blank lines are skipped.
// Coordinates are design coordinates (320 x 480, origin bottom-left, y up); times are seconds
// of game time. Every input command is followed by one frame (`tap` begins and ends its touch
// within that frame); `host-confirm`, `background`, `foreground`, `dump`, `store` and `shot`
// act between frames.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/gamerunner/GameRunner.h"

namespace lantag::headless {

/// The longest time one command, or a whole run (--seconds), may take: about 116 days of
/// game time, fewer frames than a step counts.
inline constexpr double kMaxScriptSeconds = 1e7;

struct Command {
    enum class Kind {
        Wait, Frames, Tap, Press, Move, Release, Drag, Back, Confirm, Decline, HostConfirm,
        Background, Foreground, UntilScene, Dump, Store, Shot
    };
    Kind kind = Kind::Wait;
    int line = 0;                 // 1-based line of the script
    std::vector<double> numbers;  // coordinates, seconds or frames
    std::string text;             // scene name, box title or file name
};

struct ScriptError {
    int line = 0;
    std::string message;
};

/// Parses a whole script; false with the first bad line's number and what is wrong with it.
bool parseScript(const std::string& source, std::vector<Command>& commands, ScriptError& error);

/// How a played script ended.
struct PlayResult {
    enum class Reason { Script, Seconds, Ended, Error };
    Reason reason = Reason::Script;
    ScriptError error;  // for Reason::Error
};

/// The name the trace's `end` event gives a reason ("script", "seconds", "ended", "error").
const char* reasonName(PlayResult::Reason reason);

/// Plays commands on the runner; the commands' own events (`tree`, `store`, `shot`) go to
/// the runner's log. Stops at the first failing command, when the game ends, or when the
/// runner reaches `frameLimit` frames (none: no limit).
class ScriptPlayer {
public:
    ScriptPlayer(GameRunner& runner, std::string shotsDir) : runner_(runner), shotsDir_(std::move(shotsDir)) {}
    PlayResult play(const std::vector<Command>& commands, std::optional<uint64_t> frameLimit = std::nullopt);

private:
    /// Runs one command; false with `why` when it failed.
    bool run(const Command& command, std::string& why);
    bool shot(const std::string& file, std::string& why);

    GameRunner& runner_;
    std::string shotsDir_;
};

}  // namespace lantag::headless
