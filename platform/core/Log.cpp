/*
 * Passes a message to the installed sink, or prints it to standard error as "[level] text" when
 * the sink is empty. The sink and the set of subjects already warned about are shared by the whole
 * process, and each is created on first use.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <set>

namespace platform::log {
namespace {

const char* levelName(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "log";
}

void writeToStandardError(Level level, const std::string& message) {
    std::fprintf(stderr, "[%s] %s\n", levelName(level), message.c_str());
}

Sink& currentSink() {
    static Sink& sink = *new Sink;  // never destroyed: threads may log while the process ends
    return sink;
}

std::set<std::string>& warnedSubjects() {
    static std::set<std::string>& subjects = *new std::set<std::string>;  // (the same)
    return subjects;
}

void emit(Level level, const std::string& message) {
    const Sink& sink = currentSink();
    // An empty std::function tests false, so setSink({}) brings back the standard error output.
    if (sink) {
        sink(level, message);
    } else {
        writeToStandardError(level, message);
    }
}

}  // namespace

void setSink(Sink sink) { currentSink() = std::move(sink); }
void info(const std::string& message) { emit(Level::Info, message); }
void warning(const std::string& message) { emit(Level::Warning, message); }
void error(const std::string& message) { emit(Level::Error, message); }

void warnOnce(const std::string& subject, const std::string& message) {
    // The insert succeeds only for a new subject, so a repeated subject is dropped even if its
    // message differs.
    if (warnedSubjects().insert(subject).second) warning(message);
}

void resetWarnings() { warnedSubjects().clear(); }

}  // namespace platform::log
