#pragma once
// Runs the driver in this process, as its command line would, and splits its trace.

#include <sstream>
#include <string>
#include <vector>

#include "hosts/headless/Driver.h"

namespace lantag::headless::runs {

struct HeadlessRun {
    int status = -1;
    std::string trace;  // standard output
    std::string err;
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(trace);
        std::string line;
        while (std::getline(in, line)) out.push_back(line);
        return out;
    }
    /// Trace lines of one event kind.
    std::vector<std::string> events(const std::string& name) const {
        std::vector<std::string> out;
        const std::string tag = "\"event\":\"" + name + "\"";
        for (const auto& line : lines()) {
            if (line.find(tag) != std::string::npos) out.push_back(line);
        }
        return out;
    }
    bool has(const std::string& text) const { return trace.find(text) != std::string::npos; }
};

/// `script` goes to standard input (with --script -) when it is not empty.
inline HeadlessRun runHeadless(std::vector<std::string> args, const std::string& script = "") {
    if (!script.empty()) {
        args.push_back("--script");
        args.push_back("-");
    }
    std::istringstream in(script);
    std::ostringstream out, err;
    HeadlessRun run;
    run.status = runDriver(args, in, out, err);
    run.trace = out.str();
    run.err = err.str();
    return run;
}

}  // namespace lantag::headless::runs
