/*
 * Plays the game from a command line without a display and writes what happened as JSON lines. The
 * arguments become one Options value, and the script, paths and output files are checked before a
 * GameRunner is made. The runner's log then feeds the trace through a listener, and launching
 * applies the --set values through a callback. A run goes on either to the autoplay bot or to a
 * ScriptPlayer; both ways close with an "end" event, a flushed trace, the stats if asked for, and
 * an exit status.
 */
#include "hosts/headless/Driver.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <optional>
#include <sstream>

#include "hosts/autoplay/Autoplay.h"
#include "hosts/common/GameScenes.h"
#include "hosts/gamerunner/GameRunner.h"
#include "hosts/gamerunner/ShotsFolder.h"
#include "hosts/headless/Script.h"
#include "platform/store/KeyValueStore.h"
#include "shell/SceneRegistry.h"
#include "shell/StoredState.h"

namespace lantag::headless {

namespace {

using lantag::StoredType;
using lantag::typeOfKey;

/// --autoplay stops after this much game time a tournament unless --seconds says otherwise.
constexpr double kAutoplaySeconds = 3600;
/// --tournaments takes at most this many.
constexpr int kMostTournaments = 1000;

/// A key written with --set.
struct Setting {
    std::string key;
    // Tells applySettings which of the three value fields below to store; the other two are then
    // ignored, whatever they hold.
    enum class Type { Int, Bool, String } type = Type::String;
    int32_t number = 0;
    bool flag = false;
    std::string text;
};

// Everything the command line can say, filled by parseOptions. An empty string means the option
// was not given, and the defaults here are what a run without arguments uses.
struct Options {
    RunnerOptions runner;
    std::string script;  // "" none, "-" standard input
    // Unset and 0 differ: 0 is a limit of its own, while unset lets a script run to its end and
    // gives autoplay its default time.
    std::optional<double> seconds;
    std::string trace;
    std::string shots;
    std::vector<Setting> settings;
    std::string stats;
    std::string scene;
    bool autoplay = false;
    AutoplayHand hand;
    int tournaments = 1;
    // Keeps `--tournaments 1` apart from the default of 1, so that the option is refused without
    // --autoplay whatever its number.
    bool tournamentsGiven = false;
    std::string summary;
    bool help = false;
};

// Thrown by the parsing helpers below and caught in runDriver, which prints why() with the usage
// text and exits with kExitBadCommandLine.
class BadCommandLine {
public:
    explicit BadCommandLine(std::string why) : why_(std::move(why)) {}
    const std::string& why() const { return why_; }

private:
    std::string why_;
};

// Takes decimal digits alone. The check comes before strtoull because that function would also
// accept leading blanks and signs, turning "-1" into the largest value. `value` is meaningful only
// when the result is true.
bool parseUnsigned(const std::string& text, uint64_t& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    // strtoull reports overflow through errno alone, which is why it is cleared before the call:
    // "18446744073709551616", one more than 64 bits hold, is refused here.
    return errno == 0;
}

// Like parseUnsigned, but with one optional leading sign and the range of an int32_t. `value` is
// left untouched on failure, which lets parseSetting try it on text that may turn out to be a
// string.
bool parseInt32(const std::string& text, int32_t& value) {
    const std::size_t digits = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    // `digits` is where the digits must begin, so a size equal to it means there are none: "" (0
    // and 0) and "-" (1 and 1) both fail, as does "--5", whose second dash is no digit.
    if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    // The number is read as a long long first so that one outside 32 bits can be seen: 2147483648
    // fits there without an error but is over INT32_MAX.
    if (errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

/// What a value of `type` must look like, for the message about one that does not.
std::string whatTypeTakes(StoredType type) {
    switch (type) {
        case StoredType::Int: return "an int (a whole number from -2147483648 to 2147483647)";
        case StoredType::Bool: return "a bool (true or false)";
        case StoredType::String: return "a string";
    }
    // Reached for no listed type; it gives the function a result on every path.
    return "";
}

/// A key of the game's table takes only its own type; any other key takes what the value
/// looks like.
Setting parseSetting(const std::string& text) {
    const auto eq = text.find('=');
    // Only the first '=' divides key from value, so "a=b=c" sets key "a" to "b=c". "KEY=" is
    // accepted with an empty value, but "=5" has no key and is refused.
    if (eq == std::string::npos || eq == 0) throw BadCommandLine("--set: expected KEY=VALUE, got \"" + text + "\"");
    Setting s;
    s.key = text.substr(0, eq);
    const std::string value = text.substr(eq + 1);
    // A null result means the key is not in the table, and the value's look decides below. For a
    // key in the table, parseInt32 also fills s.number while the fit is tested.
    if (const StoredType* type = typeOfKey(s.key)) {
        const bool fits = *type == StoredType::Int    ? parseInt32(value, s.number)
                          : *type == StoredType::Bool ? value == "true" || value == "false"
                                                      : true;
        if (!fits) {
            throw BadCommandLine("--set: " + s.key + " takes " + whatTypeTakes(*type) + ", not \"" + value + "\"");
        }
        s.type = *type == StoredType::Int ? Setting::Type::Int
                 : *type == StoredType::Bool ? Setting::Type::Bool
                                             : Setting::Type::String;
        // Both are filled whatever the type is, as applySettings reads just the field that s.type
        // names.
        s.flag = value == "true";
        s.text = value;
        return s;
    }
    // The order of the tests decides the type: "true" is a bool, "007" an int of 7, and
    // "3000000000" a string because it does not fit 32 bits. "True" is a string too, since the
    // match is exact.
    if (value == "true" || value == "false") {
        s.type = Setting::Type::Bool;
        s.flag = value == "true";
    } else if (parseInt32(value, s.number)) {
        s.type = Setting::Type::Int;
    } else {
        s.type = Setting::Type::String;
        s.text = value;
    }
    return s;
}

/// A number from 0 to `max` given to `option`, in `unit`.
double parseAmount(const std::string& option, const std::string& text, const char* unit, double max) {
    char* end = nullptr;
    const double amount = std::strtod(text.c_str(), &end);
    // `end` must reach the end of the text, so "5s" is refused. The comparison is written as
    // !(amount >= 0) because it is true for NaN as well as for negative numbers; an infinity fails
    // against `max`.
    if (text.empty() || end != text.c_str() + text.size() || !(amount >= 0) || amount > max) {
        throw BadCommandLine(option + ": \"" + text + "\" is not a number of " + unit + " from 0 to " +
                             json::formatNumber(max));
    }
    return amount;
}

// Reads the arguments from left to right. For an option given twice the later value replaces the
// earlier one, except --set, whose settings pile up and are applied in order. Throws
// BadCommandLine at the first argument that is wrong.
Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances `i` past the value it returns, so the loop does not take that value for an
        // option. The next argument is taken as it stands, even when it begins with dashes. `a`
        // still refers to the option itself, which keeps the messages right.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw BadCommandLine(a + ": needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--assets") {
            o.runner.assetDir = value();
        } else if (a == "--store") {
            o.runner.storeFile = value();
        } else if (a == "--seed") {
            const std::string& v = value();
            if (!parseUnsigned(v, o.runner.seed)) throw BadCommandLine("--seed: \"" + v + "\" is not a whole number");
        } else if (a == "--script") {
            o.script = value();
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--tournaments") {
            const std::string& v = value();
            uint64_t n = 0;
            // The range is checked on the 64-bit number, before the cast to int, so a huge count
            // cannot wrap into an allowed one.
            if (!parseUnsigned(v, n) || n < 1 || n > kMostTournaments) {
                throw BadCommandLine("--tournaments: \"" + v + "\" is not a whole number from 1 to " +
                                     std::to_string(kMostTournaments));
            }
            o.tournaments = static_cast<int>(n);
            o.tournamentsGiven = true;
        } else if (a == "--summary") {
            o.summary = value();
        } else if (a == "--seconds") {
            o.seconds = parseAmount(a, value(), "seconds", kMaxScriptSeconds);
        } else if (a == "--reaction") {
            o.hand.reaction = parseAmount(a, value(), "seconds", AutoplayHand::kMaxReaction);
        } else if (a == "--aim-error") {
            o.hand.aimError = parseAmount(a, value(), "design units", AutoplayHand::kMaxAimError);
        } else if (a == "--timing-spread") {
            o.hand.timingSpread = parseAmount(a, value(), "seconds", AutoplayHand::kMaxTimingSpread);
        } else if (a == "--trace") {
            o.trace = value();
        } else if (a == "--shots") {
            o.shots = value();
        } else if (a == "--set") {
            o.settings.push_back(parseSetting(value()));
        } else if (a == "--draw") {
            // Frames drawn as a device draws them: what is read ahead is done between them, as
            // in a device's idle time. A run that draws nothing goes for speed instead.
            o.runner.drawEveryFrame = true;
            o.runner.lendTimeToWorkers = true;
        } else if (a == "--stats") {
            o.stats = value();
        } else if (a == "--scene") {
            o.scene = value();
            // The registry has to be filled before find() and names() are asked; a name is thus
            // checked while the command line is read, before any game is started.
            registerGameScenes();
            if (!scenes::find(o.scene)) {
                throw BadCommandLine("--scene: no scene class \"" + o.scene + "\" (scenes: " + scenes::names() + ")");
            }
        } else {
            throw BadCommandLine("unknown option \"" + a + "\"");
        }
    }
    // These checks wait until every argument has been read, so that it makes no difference whether
    // --autoplay stands before or after the options that depend on it.
    if (o.autoplay && !o.script.empty()) throw BadCommandLine("--autoplay plays by itself: it takes no --script");
    if (!o.summary.empty() && !o.autoplay) throw BadCommandLine("--summary: only with --autoplay");
    // Tested by value: 0 is the default and changes nothing, so an explicit 0 is accepted without
    // --autoplay too.
    if ((o.hand.reaction > 0 || o.hand.aimError > 0 || o.hand.timingSpread > 0) && !o.autoplay) {
        throw BadCommandLine("--reaction, --aim-error and --timing-spread: only with --autoplay");
    }
    if (o.tournamentsGiven && !o.autoplay) throw BadCommandLine("--tournaments: only with --autoplay");
    return o;
}

/// The whole script; false when it cannot be read (a folder, a file without permission).
bool readScript(const Options& o, std::istream& in, std::string& source) {
    // No script leaves `source` empty and counts as success; the run then has no commands to play.
    if (o.script.empty()) return true;
    if (o.script == "-") {
        source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    }
    std::error_code failed;
    // Opening a folder as a file can succeed on some systems, so folders are turned away before
    // the stream is made.
    if (std::filesystem::is_directory(o.script, failed)) return false;
    std::ifstream file(o.script, std::ios::binary);
    if (!file) return false;
    source.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

/// Why the asset folder, the store file or the shots folder cannot be used, or "" when they
/// can. A store file that does not exist yet is made; one that cannot be made leaves the game
/// in memory only. A shots folder that does not exist yet is made.
std::string checkPaths(const Options& o) {
    namespace fs = std::filesystem;
    std::error_code failed;
    // An empty asset folder is not tested here. The error code overload keeps a failed lookup from
    // throwing; it simply counts as not being a folder.
    if (!o.runner.assetDir.empty() && !fs::is_directory(o.runner.assetDir, failed)) {
        return "--assets: \"" + o.runner.assetDir + "\" is not a folder";
    }
    if (!o.runner.storeFile.empty()) {
        const fs::file_status status = fs::status(o.runner.storeFile, failed);
        // A path that does not exist passes, as the store may still be made there. Links are
        // followed, so a link to a regular file passes as well, while a folder or a device is
        // refused.
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            return "--store: \"" + o.runner.storeFile + "\" is not a file a store can be kept in";
        }
    }
    if (!o.shots.empty()) {
        // prepareShotsFolder returns a reason without naming the option, so the name is put in
        // front here.
        if (const std::string why = prepareShotsFolder(o.shots); !why.empty()) return "--shots: " + why;
    }
    return "";
}

// Writes the settings in command-line order, so the last one wins when a key is repeated, and
// flushes once after all of them. Without settings the store is not touched, not even by a flush,
// which would otherwise be a side effect of every run.
void applySettings(const std::vector<Setting>& settings, platform::KeyValueStore& store) {
    if (settings.empty()) return;
    for (const auto& s : settings) {
        switch (s.type) {
            case Setting::Type::Int: store.setInt(s.key, s.number); break;
            case Setting::Type::Bool: store.setBool(s.key, s.flag); break;
            case Setting::Type::String: store.setString(s.key, s.text); break;
        }
    }
    store.flush();
}

/// The memory the process holds now (resident), in megabytes; 0 where it cannot be told.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long size = 0, resident = 0;
    // The first two numbers of statm are the total and the resident size, both counted in pages.
    // With pages of 4096 bytes, 25600 resident pages come out as 100 megabytes.
    if (!(statm >> size >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Gathers the figures into one JSON object and writes it as a single line. Wall-clock frame times
// are always there, while the processor times and the current memory appear only when they could
// be measured. False means the stream failed.
bool writeStats(std::ostream& out, const GameRunner& runner) {
    const FrameTimes& times = runner.frameTimes();
    json::Value frameMs = json::Value::object();
    frameMs.set("p50", times.percentile(0.50));
    frameMs.set("p99", times.percentile(0.99));
    frameMs.set("max", times.max());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    json::Value stats = json::Value::object();
    stats.set("frames", times.count());
    stats.set("frame_ms", std::move(frameMs));
    stats.set("slowest_frame", times.slowest());
    // This is the peak of the whole process since it began, unlike rss_mb below, which is the
    // amount held at this moment: 204800 KiB is written as 200.
    stats.set("peak_rss_mb", static_cast<double>(usage.ru_maxrss) / 1024.0);  // ru_maxrss is in KiB
    // What the slowest frame did, for whoever looks into it.
    const SlowestFrame& slowest = runner.slowestFrame();
    stats.set("slowest_scene", slowest.scene);
    json::Value did = json::Value::array();
    for (const auto& what : slowest.events) did.push(what);
    stats.set("slowest_events", std::move(did));
    // Frames over the budgets (8 ms, and a frame at 60 Hz), and the memory held at the end.
    json::Value over = json::Value::object();
    // The keys have to follow the order of overBudgets(): entry 0 is the 8 ms budget and entry 1
    // the one of 16.7 ms. The processor figures below rely on the same order.
    over.set("8", times.overBudgets()[0]);
    over.set("16.7", times.overBudgets()[1]);
    stats.set("frames_over_ms", std::move(over));
    // The same by the processor time the process spent on each frame, which other programs
    // on a shared machine do not lengthen (measured where every frame is drawn).
    if (runner.timesProcessor()) {
        const FrameTimes& cpu = runner.frameCpuTimes();
        json::Value cpuMs = json::Value::object();
        cpuMs.set("p50", cpu.percentile(0.50));
        cpuMs.set("p99", cpu.percentile(0.99));
        cpuMs.set("max", cpu.max());
        cpuMs.set("over_8", cpu.overBudgets()[0]);
        cpuMs.set("over_16.7", cpu.overBudgets()[1]);
        stats.set("frame_cpu_ms", std::move(cpuMs));
    }
    // A result of 0 stands for "cannot be told", so the field is left out instead of claiming that
    // no memory is used.
    if (const double now = residentMegabytes(); now > 0) stats.set("rss_mb", now);
    out << json::write(stats) << '\n';
    out.flush();
    // Flushing first makes a write that was still waiting in the buffer, such as one to a full
    // disk, show up in the stream's state.
    return static_cast<bool>(out);
}

// The fields of the "end" event of a scripted run, also used when the script did not parse.
// runAutoplay builds its own, as its reasons include "tournament".
json::Value endFields(PlayResult::Reason reason, uint64_t frames) {
    json::Value fields = json::Value::object();
    fields.set("reason", reasonName(reason));
    fields.set("frames", frames);
    return fields;
}

// The fields of an "error" event about the script: what was wrong and the line it was on.
json::Value errorFields(const ScriptError& error) {
    json::Value fields = json::Value::object();
    fields.set("message", error.message);
    fields.set("line", error.line);
    return fields;
}

/// A session whose flushed values could not all be saved says so: an error event in the trace
/// and on standard error. True when it had to.
bool saysTheGameWasNotSaved(GameRunner& runner, std::ostream& err) {
    const std::string why = runner.unsavedStoreReason();
    if (why.empty()) return false;
    const std::string message = "the game's state could not be saved: " + why;
    json::Value fields = json::Value::object();
    fields.set("message", message);
    // Has to come before the "end" event, which is why both callers ask this function first and
    // keep the result for their exit status.
    runner.log().add("error", std::move(fields));
    err << "lantag-headless: " << message << "\n";
    return true;
}

/// What --summary holds: the tournament's report, or with several the list of them.
json::Value summaryOf(const std::vector<AutoplayReport>& reports) {
    if (reports.size() == 1) return reports.front().toJson();
    json::Value list = json::Value::array();
    for (const AutoplayReport& report : reports) list.push(report.toJson());
    json::Value out = json::Value::object();
    out.set("tournaments", std::move(list));
    return out;
}

/// --autoplay: the bot plays until the tournaments are over, the game ends or time is up.
/// Each tournament has a bot of its own, the k-th seeded with the seed plus k - 1; pictures
/// are kept from the first.
int runAutoplay(const Options& options, GameRunner& runner, std::optional<uint64_t> limit, std::ostream& trace,
                std::ostream& statsFile, std::ostream& err) {
    // One limit covers the whole run, not each tournament. Without --seconds it grows with their
    // number: 3 tournaments share 3 * 3600 = 10800 seconds of game time, so a long first one
    // leaves less for the others.
    runner.setFrameLimit(
        limit.value_or(static_cast<uint64_t>(GameRunner::framesFor(kAutoplaySeconds * options.tournaments))));
    std::vector<AutoplayReport> reports;
    bool finished = true;
    for (int t = 0; t < options.tournaments && finished; ++t) {
        AutoplayReport report;
        // With --seed 5 the tournaments get the seeds 5, 6 and 7. An empty folder name is passed
        // after the first, which keeps later pictures from replacing the earlier ones.
        finished = autoplayTournament(runner, options.runner.seed + static_cast<uint64_t>(t),
                                      t == 0 ? options.shots : std::string(), report, options.hand);
        // The report is kept even when the tournament was not finished, so the summary shows how
        // far it got and the lines below can read its error.
        reports.push_back(std::move(report));
    }
    const std::string gaveUp = reports.empty() ? std::string() : reports.back().error;
    if (!gaveUp.empty()) {
        json::Value error = json::Value::object();
        error.set("message", "the bot gave up: " + gaveUp);
        runner.log().add("error", std::move(error));
        err << "lantag-headless: --autoplay: the bot gave up: " << gaveUp << "\n";
    }
    const bool unsaved = saysTheGameWasNotSaved(runner, err);
    json::Value fields = json::Value::object();
    // The order of the tests matters: a finished run is "tournament" whatever else holds, then a
    // bot that gave up is "error", then a game that ended by itself is "ended". What remains is
    // the time limit, "seconds".
    fields.set("reason", finished ? "tournament" : !gaveUp.empty() ? "error" : runner.hasEnded() ? "ended" : "seconds");
    fields.set("frames", runner.frame());
    runner.log().add("end", std::move(fields));
    // Flushed only after the "end" event, so a failure to write any part of the trace is noticed
    // before the run can count as done.
    if (!trace.flush()) {
        err << "lantag-headless: --trace: could not write the trace\n";
        return kExitBadCommandLine;
    }
    if (!options.summary.empty()) {
        // Opened only now, unlike the trace and stats files, so a path that cannot be written is
        // reported after the play.
        std::ofstream out(options.summary, std::ios::binary | std::ios::trunc);
        out << json::write(summaryOf(reports)) << '\n';
        if (!out) {
            err << "lantag-headless: --summary: cannot write \"" << options.summary << "\"\n";
            return kExitBadCommandLine;
        }
    }
    if (!options.stats.empty() && !writeStats(statsFile, runner)) {
        err << "lantag-headless: --stats: could not write \"" << options.stats << "\"\n";
        return kExitBadCommandLine;
    }
    // Losing the game's state or a bot that gave up counts as a failed run. Running out of time
    // does not: that still returns kExitDone, and the "end" event tells the two apart.
    return unsaved || !gaveUp.empty() ? kExitScriptFailed : kExitDone;
}

}  // namespace

// Goes to standard output for --help and to standard error after a bad command line.
std::string usage() {
    return "usage: lantag-headless [options]\n"
           "  --assets DIR        the asset pack (default: the pack the build made)\n"
           "  --store FILE        the key-value store file (default: a temporary file)\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --script FILE       inputs to play, one command a line ('-' reads standard input)\n"
           "  --autoplay          a bot plays the tournament as a person would\n"
           "  --summary FILE      with --autoplay: what the bot played, as JSON\n"
           "  --reaction S        with --autoplay: the bot's taps on the court land S seconds late (default 0)\n"
           "  --aim-error PX      with --autoplay: they land up to PX design units off (default 0)\n"
           "  --timing-spread S   with --autoplay: and each up to S seconds earlier or later (default 0)\n"
           "  --tournaments N     with --autoplay: N tournaments one after another (default 1)\n"
           "  --seconds S         stop after S seconds of game time (default: at the end of the script)\n"
           "  --trace FILE        where the trace goes (default: standard output)\n"
           "  --shots DIR         folder for the pictures `shot` saves (default: the current folder;\n"
           "                      made when missing)\n"
           "  --set KEY=VALUE     write a stored key after start-up's launch values (repeatable)\n"
           "  --draw              draw every frame to the offscreen target\n"
           "  --stats FILE        write frame-time and memory figures there at the end\n"
           "  --scene NAME        start with scene class NAME instead of the splash\n";
}

// Does the steps in an order that lets mistakes surface early: arguments, script text, paths and
// output files first, then the runner, and the launch last. Failures before the runner exists are
// told on `err` alone; later ones about the script or the play also become events in the trace.
int runDriver(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    Options options;
    try {
        options = parseOptions(args);
    } catch (const BadCommandLine& bad) {
        err << "lantag-headless: " << bad.why() << "\n" << usage();
        return kExitBadCommandLine;
    }
    // Looked at only after all arguments were parsed, so --help beside an unknown option is still
    // a bad command line.
    if (options.help) {
        out << usage();
        return kExitDone;
    }
    std::string source;
    if (!readScript(options, in, source)) {
        err << "lantag-headless: --script: cannot read \"" << options.script << "\"\n";
        return kExitBadCommandLine;
    }
    if (const std::string why = checkPaths(options); !why.empty()) {
        err << "lantag-headless: " << why << "\n";
        return kExitBadCommandLine;
    }
    std::ofstream traceFile;
    if (!options.trace.empty()) {
        traceFile.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            err << "lantag-headless: --trace: cannot write \"" << options.trace << "\"\n";
            return kExitBadCommandLine;
        }
    }
    // A reference, because the listener below writes to this stream for as long as the runner
    // lives. traceFile is declared before the runner and is therefore destroyed after it.
    std::ostream& trace = options.trace.empty() ? out : traceFile;
    // The stats file is made now, so a run whose figures could go nowhere does not start.
    std::ofstream statsFile;
    if (!options.stats.empty()) {
        statsFile.open(options.stats, std::ios::binary | std::ios::trunc);
        if (!statsFile) {
            err << "lantag-headless: --stats: cannot write \"" << options.stats << "\"\n";
            return kExitBadCommandLine;
        }
    }
    // Flushes and tells whether the trace got out, naming its destination if not. Each way out of
    // a scripted run asks it after the "end" event, and a failure here outranks the script's own
    // result.
    const auto traceWasWritten = [&] {
        if (trace.flush()) return true;
        err << "lantag-headless: --trace: could not write the trace to "
            << (options.trace.empty() ? std::string("standard output") : "\"" + options.trace + "\"") << "\n";
        return false;
    };

    // No display and no sound card here.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Both variables replace what the environment holds and are set before the runner is made,
    // because SDL looks at them when its video and audio start.
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::vector<Command> commands;
    ScriptError badLine;
    // A bad line is only remembered here. It is reported further down, once the runner's log has
    // its listener, so that it reaches the trace as an event.
    const bool scriptIsGood = parseScript(source, commands, badLine);
    const bool takesShots = std::any_of(commands.begin(), commands.end(),
                                        [](const Command& c) { return c.kind == Command::Kind::Shot; });
    // Drawing is switched on only when something needs pictures: --draw, a `shot` command in the
    // script, or autoplay with a shots folder. For example, --shots with a script that never says
    // `shot` does not turn it on.
    options.runner.video = options.runner.drawEveryFrame || takesShots || (options.autoplay && !options.shots.empty());
    options.runner.timeFrames = !options.stats.empty();
    // The exact opposite of `video`, so the two have to be set together.
    options.runner.neverDraws = !options.runner.video;

    GameRunner runner(options.runner);
    // Asked before the launch and the --set values, so a store that another game is using is not
    // written to by this run.
    if (runner.storeIsHeldElsewhere()) {
        err << "lantag-headless: --store: \"" << options.runner.storeFile
            << "\" is in use by another running game; wait until it ends, or give another file\n";
        return kExitBadCommandLine;
    }
    // Events go out as they happen; a long run keeps none of them. On standard output each
    // line goes out whole at once, so that whoever reads the pipe (or the process's sudden
    // end) sees every event up to the last, however the output is buffered.
    const bool lineByLine = options.trace.empty();
    runner.log().setListener([&trace, lineByLine](const Event& e) {
        trace << json::write(e.toJson()) << '\n';
        if (lineByLine) trace.flush();
    });
    runner.log().setKeeping(false);

    // The game is never launched in this case. The trace still gets an "error" with the line and
    // then an "end", so its reader finds the same closing event as after a run that played.
    if (!scriptIsGood) {
        runner.log().add("error", errorFields(badLine));
        runner.log().add("end", endFields(PlayResult::Reason::Error, runner.frame()));
        return traceWasWritten() ? kExitScriptFailed : kExitBadCommandLine;
    }

    // Handed to the launch instead of being called here, because the settings must land after the
    // values start-up writes itself, or those would replace them.
    const auto applyAll = [&] { applySettings(options.settings, runner.store()); };
    if (options.scene.empty()) {
        runner.launch(nullptr, applyAll);
    } else {
        runner.launchScene(options.scene, applyAll);
    }

    // Stays unset without --seconds: a script then has no limit, and runAutoplay puts its own
    // default in.
    std::optional<uint64_t> limit;
    if (options.seconds) limit = static_cast<uint64_t>(GameRunner::framesFor(*options.seconds));
    if (options.autoplay) return runAutoplay(options, runner, limit, trace, statsFile, err);
    ScriptPlayer player(runner, options.shots);
    PlayResult result = player.play(commands, limit);
    // The script ran out before the time did, so the game goes on alone up to the limit. With a
    // limit of 600 frames and the script over at frame 250, 350 more are stepped.
    if (result.reason == PlayResult::Reason::Script && limit) {
        // The std::min keeps the unsigned subtraction from wrapping: were the runner already past
        // the limit, this would step 0 frames, not a huge number.
        runner.step(static_cast<int>(*limit - std::min(*limit, runner.frame())));
        // The game can end by itself during those extra frames, so the reason is decided again
        // after the step.
        result.reason = runner.hasEnded() ? PlayResult::Reason::Ended : PlayResult::Reason::Seconds;
    }
    // Written before "end", which is meant to be the closing event of the trace.
    if (result.reason == PlayResult::Reason::Error) runner.log().add("error", errorFields(result.error));
    const bool unsaved = saysTheGameWasNotSaved(runner, err);
    runner.log().add("end", endFields(result.reason, runner.frame()));
    if (!traceWasWritten()) return kExitBadCommandLine;

    if (!options.stats.empty() && !writeStats(statsFile, runner)) {
        err << "lantag-headless: --stats: could not write \"" << options.stats << "\"\n";
        return kExitBadCommandLine;
    }
    // A game that could not be saved gives the same status as a failed command, even when the
    // script itself went through.
    return result.reason == PlayResult::Reason::Error || unsaved ? kExitScriptFailed : kExitDone;
}

}  // namespace lantag::headless
