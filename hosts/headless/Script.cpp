/*
 * Turns a script's text into a list of commands and plays that list on a game runner. parseScript
 * goes line by line: the grammar table says what may follow a command word, parseLine fills the
 * command and checkValues tests its values. ScriptPlayer::play then runs the commands in order
 * until one fails, the game ends or the frame limit is reached. run indexes the numbers without
 * checking them, so it relies on the parser's counts and ranges. What depends on the state of the
 * game, such as whether a touch is down, is checked only while playing.
 */
#include "hosts/headless/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string_view>

namespace lantag::headless {

namespace {

using Kind = Command::Kind;

/// What each command word takes: a fixed count of numbers, or a word / the rest of the line.
struct Grammar {
    Kind kind;
    // How many numbers must follow. It has to be 0 for Text::Rest, because parseLine then counts
    // every word as part of the text.
    int numbers;
    enum class Text { None, Word, Rest } text;
    bool optionalNumber;  // one more number may follow the word (until-scene's seconds)
};

// A new command needs a row here and a case in ScriptPlayer::run, and one in checkValues if its
// values have limits, since the default there accepts anything.
const std::map<std::string, Grammar>& grammar() {
    using T = Grammar::Text;
    static const std::map<std::string, Grammar> table = {
        {"wait", {Kind::Wait, 1, T::None, false}},
        {"frames", {Kind::Frames, 1, T::None, false}},
        {"tap", {Kind::Tap, 2, T::None, false}},
        {"press", {Kind::Press, 2, T::None, false}},
        {"move", {Kind::Move, 2, T::None, false}},
        {"release", {Kind::Release, 2, T::None, false}},
        {"drag", {Kind::Drag, 5, T::None, false}},
        {"back", {Kind::Back, 0, T::None, false}},
        {"confirm", {Kind::Confirm, 0, T::None, false}},
        {"decline", {Kind::Decline, 0, T::None, false}},
        {"host-confirm", {Kind::HostConfirm, 0, T::Rest, false}},
        {"background", {Kind::Background, 0, T::None, false}},
        {"foreground", {Kind::Foreground, 0, T::None, false}},
        {"until-scene", {Kind::UntilScene, 0, T::Word, true}},
        {"dump", {Kind::Dump, 0, T::None, false}},
        {"store", {Kind::Store, 0, T::None, false}},
        {"shot", {Kind::Shot, 0, T::Rest, false}},
    };
    return table;
}

// Used when until-scene gives no seconds of its own.
constexpr double kDefaultUntilSeconds = 60;

/// A command's seconds: not negative (or positive where zero means nothing) and at most
/// kMaxScriptSeconds.
bool checkSeconds(const std::string& word, double seconds, bool positive, std::string& why) {
    // Zero is the only difference between the two modes: "wait 0" passes, while "until-scene
    // MainMenu 0" is refused.
    if (positive ? !(seconds > 0) : seconds < 0) {
        why = word + (positive ? ": seconds must be positive" : ": seconds must not be negative");
        return false;
    }
    if (seconds > kMaxScriptSeconds) {
        why = word + ": at most " + json::formatNumber(kMaxScriptSeconds) + " seconds";
        return false;
    }
    return true;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

bool parseNumber(const std::string& word, double& value) {
    if (word.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // turn a good number into 0 below.
    errno = 0;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // One too large to hold (1e400) is no number; one too small (1e-400) is 0.
    if (end != word.c_str() + word.size() || !std::isfinite(value)) return false;
    // Only a result too small gets here with ERANGE, as one too large came back infinite and was
    // refused above.
    if (errno == ERANGE) value = 0;
    return true;
}

/// Without the spaces around it: every character that also parts words (a line of vertical tabs
/// is blank, not a command of no words).
std::string trim(const std::string& text) {
    constexpr const char* kSpaces = " \t\r\v\f";
    const auto first = text.find_first_not_of(kSpaces);
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(kSpaces);
    return text.substr(first, last - first + 1);
}

/// A title may be written with or without double quotes.
std::string unquote(const std::string& text) {
    // The size test keeps a lone quote, which is both first and last character, from being taken
    // for a pair.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

/// Positions further than this from the origin, either way, are refused: no screen is that
/// large, and the game need not handle touches there.
constexpr double kMaxCoordinate = 100'000;

/// The coordinates of a touch command, the first `count` numbers, are within reach.
bool checkCoordinates(const std::string& word, const Command& c, std::size_t count, std::string& why) {
    // The count leaves out numbers that are not positions: a drag has five, of which the last is
    // its seconds.
    for (std::size_t i = 0; i < count; ++i) {
        if (std::fabs(c.numbers[i]) > kMaxCoordinate) {
            why = word + ": " + json::formatNumber(c.numbers[i]) + " is beyond the reach of a touch (-" +
                  json::formatNumber(kMaxCoordinate) + " to " + json::formatNumber(kMaxCoordinate) + ")";
            return false;
        }
    }
    return true;
}

/// Checks what a command's numbers mean (times not negative, frames whole, positions near).
bool checkValues(const std::string& word, const Command& c, std::string& why) {
    switch (c.kind) {
        case Kind::Tap:
        case Kind::Press:
        case Kind::Move:
        case Kind::Release: return checkCoordinates(word, c, 2, why);
        case Kind::Wait: return checkSeconds(word, c.numbers[0], false, why);
        case Kind::Frames:
            // The upper bound also keeps the conversion to int in ScriptPlayer::run within range.
            // 2.5 fails the floor test.
            if (c.numbers[0] < 0 || c.numbers[0] != std::floor(c.numbers[0]) || c.numbers[0] > 1e9) {
                why = "frames: a whole number of frames, 0 or more";
                return false;
            }
            break;
        case Kind::Drag: return checkCoordinates(word, c, 4, why) && checkSeconds(word, c.numbers[4], false, why);
        // No number means the default time, which needs no check.
        case Kind::UntilScene: return c.numbers.empty() || checkSeconds(word, c.numbers[0], true, why);
        case Kind::HostConfirm:
            // Tested here so that a mistyped title is reported as a bad line by parseScript and
            // not halfway through the play.
            if (!GameRunner::hasEntryPoint(c.text)) {
                why = "host-confirm: no entry point belongs to \"" + c.text +
                      "\" (titles: \"Exit\", \"Continue Play\", \"Unlock Team\")";
                return false;
            }
            break;
        default: break;
    }
    return true;
}

// The line must hold at least one word, since words.front() is read unchecked; parseScript skips
// blank lines for this reason. On failure the command may be partly filled and should be dropped.
// Example: "until-scene MainMenu 30" gives three words, the text takes the second, one number is
// left where none is required, and optionalNumber lets it through as numbers[0] = 30.
bool parseLine(const std::string& line, Command& command, std::string& why) {
    const auto words = splitWords(line);
    const auto found = grammar().find(words.front());
    if (found == grammar().end()) {
        why = "unknown command \"" + words.front() + "\"";
        return false;
    }
    const std::string& word = found->first;
    const Grammar& g = found->second;
    command.kind = g.kind;
    // Index of the first word to be read as a number; the text branches move it past what they
    // take.
    std::size_t next = 1;
    if (g.text == Grammar::Text::Word) {
        if (words.size() < 2) { why = word + ": needs a scene name"; return false; }
        command.text = words[1];
        next = 2;
    } else if (g.text == Grammar::Text::Rest) {
        // Cut from the line and not joined from the words, so that spaces inside a title survive:
        // host-confirm "Continue Play" loses its first 12 characters, then the space before the
        // title, then the quotes. A pair of quotes with nothing between them counts as missing.
        const std::string rest = unquote(trim(trim(line).substr(word.size())));
        if (rest.empty()) { why = word + (g.kind == Kind::Shot ? ": needs a file name" : ": needs a title"); return false; }
        command.text = rest;
        // All the words are used up, so the count below finds 0 numbers given.
        next = words.size();
    }
    // Cannot wrap below zero: next is at most words.size() in each of the three cases.
    const std::size_t given = words.size() - next;
    const std::size_t wanted = static_cast<std::size_t>(g.numbers);
    if (given != wanted && !(g.optionalNumber && given == wanted + 1)) {
        why = word + ": expects " + std::to_string(g.numbers) + (g.numbers == 1 ? " number" : " numbers") +
              (g.optionalNumber ? " and at most one more" : "") + ", got " + std::to_string(given);
        return false;
    }
    for (std::size_t i = next; i < words.size(); ++i) {
        double value = 0;
        if (!parseNumber(words[i], value)) {
            why = word + ": \"" + words[i] + "\" is not a number";
            return false;
        }
        command.numbers.push_back(value);
    }
    return checkValues(word, command, why);
}

}  // namespace

// Stops at the first bad line. commands then still holds the lines before it, so a caller must
// look at the result before using them; error is written only on failure.
bool parseScript(const std::string& source, std::vector<Command>& commands, ScriptError& error) {
    commands.clear();
    // An editor may begin the file with the UTF-8 byte order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first word and make it an unknown command.
    // A source shorter than the mark compares unequal, so an empty one is fine.
    const bool marked = source.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
    std::istringstream in(marked ? source.substr(kByteOrderMark.size()) : source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so that the number in an error matches the line in an
        // editor.
        ++number;
        // Everything from the first '#' is a comment, even inside quotes, so a title or file name
        // cannot contain one.
        const auto hash = raw.find('#');
        // trim also takes off the '\r' that getline leaves at the end of a line with Windows line
        // endings.
        const std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        Command command;
        command.line = number;
        std::string why;
        if (!parseLine(line, command, why)) {
            error = {number, why};
            return false;
        }
        commands.push_back(std::move(command));
    }
    return true;
}

const char* reasonName(PlayResult::Reason reason) {
    switch (reason) {
        case PlayResult::Reason::Script: return "script";
        case PlayResult::Reason::Seconds: return "seconds";
        case PlayResult::Reason::Ended: return "ended";
        case PlayResult::Reason::Error: return "error";
    }
    // Reached only by a value outside the enum. With no default in the switch, a compiler can warn
    // when a new reason has no name.
    return "script";
}

namespace {
/// `path`, with every symbolic link along it followed (the file's own too, even one that
/// points at nothing yet), lies inside `folder`. A folder on the way that does not exist
/// makes no file anywhere, so it passes (the save then fails).
bool isInside(const std::string& path, const std::string& folder) {
    namespace fs = std::filesystem;
    // With an error code these calls report a failure here instead of throwing.
    std::error_code failed;
    const fs::path root = fs::canonical(folder, failed);
    if (failed) return false;
    const fs::path given(path);
    // Only the parent is resolved at first, because canonical needs a path that exists and the
    // picture usually does not yet.
    const fs::path parent = fs::canonical(given.parent_path().empty() ? fs::path(".") : given.parent_path(), failed);
    if (failed) return true;
    fs::path target = parent / given.filename();
    // symlink_status looks at the link itself and does not follow it, so a link to a missing file
    // is noticed too; canonical then fails on it and the path is refused.
    if (fs::is_symlink(fs::symlink_status(target, failed))) {
        target = fs::canonical(target, failed);
        if (failed) return false;
    }
    // Compares whole path components, not characters: with the root /out/shots, /out/shots/a.png
    // is inside but /out/shots2/a.png is not. The second half of the test below refuses the folder
    // itself.
    const auto mismatch = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return mismatch.first == root.end() && mismatch.second != target.end();
}
}  // namespace

PlayResult ScriptPlayer::play(const std::vector<Command>& commands, std::optional<uint64_t> frameLimit) {
    // The runner holds the limit, as it can be reached in the middle of a command; the loop asks
    // about it before each command and after a failed one.
    runner_.setFrameLimit(frameLimit);
    PlayResult result;
    for (const Command& command : commands) {
        // Asked before the limit, so a game that has ended counts as ended even when the limit is
        // reached as well.
        if (runner_.hasEnded()) { result.reason = PlayResult::Reason::Ended; return result; }
        if (runner_.reachedFrameLimit()) { result.reason = PlayResult::Reason::Seconds; return result; }
        std::string why;
        if (!run(command, why)) {
            // A wait cut short by the time limit is the limit, not a failure.
            if (runner_.reachedFrameLimit()) { result.reason = PlayResult::Reason::Seconds; return result; }
            result.reason = PlayResult::Reason::Error;
            result.error = {command.line, why};
            return result;
        }
    }
    if (runner_.hasEnded()) result.reason = PlayResult::Reason::Ended;
    return result;
}

// Returns false with the cause in why when the command cannot be carried out. play adds the script
// line to it.
bool ScriptPlayer::run(const Command& c, std::string& why) {
    // Reads two neighbouring numbers: a drag starts at point(0), numbers 0 and 1, ends at
    // point(2), numbers 2 and 3, and keeps its seconds in number 4.
    const auto point = [&](std::size_t i) { return platform::Vec2{c.numbers[i], c.numbers[i + 1]}; };
    switch (c.kind) {
        case Kind::Wait: runner_.wait(c.numbers[0]); return true;
        case Kind::Frames: runner_.step(static_cast<int>(c.numbers[0])); return true;
        case Kind::Tap: runner_.tap(point(0)); return true;
        case Kind::Press:
            // Whether a touch is down depends on the commands played before, so it is asked of the
            // runner here and not in the parser.
            if (runner_.isTouchDown()) { why = "press: the touch is already down (release it first)"; return false; }
            runner_.press(point(0));
            return true;
        case Kind::Move:
            if (!runner_.isTouchDown()) { why = "move: no touch is down (press first)"; return false; }
            runner_.move(point(0));
            return true;
        case Kind::Release:
            if (!runner_.isTouchDown()) { why = "release: no touch is down (press first)"; return false; }
            runner_.release(point(0));
            return true;
        case Kind::Drag:
            if (runner_.isTouchDown()) { why = "drag: the touch is already down (release it first)"; return false; }
            runner_.drag(point(0), point(2), c.numbers[4]);
            return true;
        case Kind::Back: runner_.back(); return true;
        case Kind::Confirm:
            if (!runner_.confirm()) { why = "confirm: no message box is open"; return false; }
            return true;
        case Kind::Decline:
            if (!runner_.decline()) { why = "decline: no message box is open"; return false; }
            return true;
        // The title needs no check here, since checkValues accepted only those with an entry
        // point.
        case Kind::HostConfirm: runner_.hostConfirm(c.text); return true;
        case Kind::Background:
            if (runner_.isInBackground()) { why = "background: the application is already in the background"; return false; }
            runner_.background();
            return true;
        case Kind::Foreground:
            if (!runner_.isInBackground()) { why = "foreground: the application is not in the background"; return false; }
            runner_.foreground();
            return true;
        case Kind::UntilScene: {
            const double seconds = c.numbers.empty() ? kDefaultUntilSeconds : c.numbers[0];
            if (runner_.stepUntilScene(c.text, seconds)) return true;
            // Put together after the wait, so the scene it names is the one running when the time
            // was up.
            why = "until-scene: no " + c.text + " within " + json::formatNumber(seconds) + " s (running: " +
                  (runner_.sceneName().empty() ? "none" : runner_.sceneName()) + ")";
            return false;
        }
        case Kind::Dump: {
            json::Value fields = json::Value::object();
            fields.set("root", runner_.dumpTree());
            // Goes through the log like the game's own events, so the tree stands in order among
            // them.
            runner_.log().add("tree", std::move(fields));
            return true;
        }
        case Kind::Store: {
            json::Value fields = json::Value::object();
            fields.set("values", runner_.storeValues());
            runner_.log().add("store", std::move(fields));
            return true;
        }
        case Kind::Shot: return shot(c.text, why);
    }
    return true;
}

// Refuses a bad name by its text first, then by where it leads on disk, and only then saves. The
// name must not be empty, as front() is read at once; parseLine sees to that. Only ".." as a whole
// path component is refused, so "a..b.png" passes.
bool ScriptPlayer::shot(const std::string& file, std::string& why) {
    // Pictures stay inside the shots folder.
    if (file.front() == '/' || file == ".." || file.rfind("../", 0) == 0 || file.find("/../") != std::string::npos ||
        (file.size() >= 3 && file.compare(file.size() - 3, 3, "/..") == 0)) {
        why = "shot: \"" + file + "\" must be a path inside the shots folder";
        return false;
    }
    // Without a shots folder, names are relative to the current directory, which the check below
    // then takes as the folder.
    const std::string path = shotsDir_.empty() ? file : shotsDir_ + "/" + file;
    // Where it really goes, through any symbolic links on the way, must be inside too.
    if (!isInside(path, shotsDir_.empty() ? "." : shotsDir_)) {
        why = "shot: \"" + file + "\" leads outside the shots folder";
        return false;
    }
    if (!runner_.saveScreenshot(path, why)) {
        // The runner's own message is kept and only gets the command word in front, like the other
        // errors.
        why = "shot: " + why;
        return false;
    }
    json::Value fields = json::Value::object();
    // The name as the script gave it, without the shots folder. The event is added only once the
    // picture has been saved.
    fields.set("file", file);
    runner_.log().add("shot", std::move(fields));
    return true;
}

}  // namespace lantag::headless
