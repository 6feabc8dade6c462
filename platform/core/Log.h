#pragma once
// The engine's log. Warnings about missing files, unknown frames and the like go through
// `warnOnce`, which reports each subject once per process (or until `resetWarnings`).
// A host may install a sink (the headless driver writes warnings to its trace).

#include <functional>
#include <string>

namespace platform::log {

enum class Level { Info, Warning, Error };
using Sink = std::function<void(Level, const std::string&)>;

/// Replaces the sink (the default writes to standard error); an empty sink restores it.
void setSink(Sink sink);
void info(const std::string& message);
void warning(const std::string& message);
void error(const std::string& message);
/// A warning about `subject` (a file or frame name), reported only the first time.
void warnOnce(const std::string& subject, const std::string& message);
void resetWarnings();

}  // namespace platform::log
