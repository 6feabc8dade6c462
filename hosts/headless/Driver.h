#pragma once
// The command line of `lantag-headless` (see docs/headless.md).

#include <iosfwd>
#include <string>
#include <vector>

namespace lantag::headless {

/// Exit statuses.
inline constexpr int kExitDone = 0;          // the run reached its end
inline constexpr int kExitScriptFailed = 1;  // a script line was bad or a command failed
inline constexpr int kExitBadCommandLine = 2;

/// Runs the driver with `args` (without the program name). The script '-' is read from `in`;
/// the trace goes to `out` unless --trace names a file; messages go to `err`.
int runDriver(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

/// The usage text.
std::string usage();

}  // namespace lantag::headless
