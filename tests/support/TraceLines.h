#pragma once
// The headless driver's trace read back line by line, for tests that play a script and then
// check the story it told: the lines of one event, and the scenes entered and left in order.

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace lantag::test {

struct TraceLines {
    std::vector<std::string> lines;

    /// The trace the driver wrote to `text`, one JSON object a line.
    static TraceLines of(const std::string& text) {
        TraceLines trace;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) trace.lines.push_back(line);
        return trace;
    }
    /// The lines of one event, in order.
    std::vector<std::string> named(const std::string& event) const {
        std::vector<std::string> out;
        const std::string tag = "\"event\":\"" + event + "\"";
        for (const auto& line : lines) {
            if (line.find(tag) != std::string::npos) out.push_back(line);
        }
        return out;
    }
    /// "enter MainMenu", "exit TovikLoader", ... in order.
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        const std::regex scene("\"name\":\"([A-Za-z]+)\",\"phase\":\"(enter|exit)\"");
        for (const auto& line : named("scene")) {
            std::smatch m;
            if (std::regex_search(line, m, scene)) out.push_back(m[2].str() + " " + m[1].str());
        }
        return out;
    }
};

}  // namespace lantag::test
