// Recording a window session: the inputs reach the game one a frame and the script says
// exactly what reached it, in the headless driver's own commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "hosts/desktop/SessionRecord.h"
#include "hosts/gamerunner/GameRunner.h"
#include "hosts/headless/Script.h"

namespace lantag::desktop {
namespace {

/// The script's commands, without its opening comment.
std::vector<std::string> commandsOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') out.push_back(line);
    }
    return out;
}

TEST(SessionRecord, WritesWhatReachedTheGameOneInputAFrame) {
    const std::string path = "/tmp/lantag-record-test-" + std::to_string(getpid()) + ".script";
    headless::GameRunner runner;
    {
        InputRecorder recorder(path, runner.store());
        const auto frame = [&] { recorder.beforeFrame(runner.director()); };
        frame();  // nothing yet
        // A click: its touch begins and ends within one frame.
        recorder.touchBegan({10, 20});
        recorder.touchEnded({10, 20});
        frame();
        // A drag: the moves made between two frames come as the last of them.
        recorder.touchBegan({100, 100});
        frame();
        recorder.touchMoved({110, 100});
        recorder.touchMoved({120.25, 100});
        frame();
        recorder.touchEnded({130, 100});
        frame();
        recorder.backKey();
        frame();
        // A box took the pointer: what was held goes with it; its answer is the next input.
        recorder.touchBegan({50, 50});
        recorder.boxAnswered(true);
        frame();
        // A finger held down when a box shows up is cancelled for the game.
        recorder.touchBegan({60, 60});
        frame();
        recorder.boxAnswered(true);
        frame();
        frame();
        recorder.boxAnswered(false);
        frame();
        frame();
        frame();
    }
    const std::vector<std::string> expected = {"frames 1",    "tap 10 20",   "press 100 100", "move 120.25 100",
                                               "release 130 100", "back",    "confirm",       "press 60 60",
                                               "release 60 60", "confirm", "decline",
                                               "frames 2"};
    const std::vector<std::string> commands = commandsOf(path);
    EXPECT_EQ(commands, expected);
    // The driver reads it as it stands.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<headless::Command> parsed;
    headless::ScriptError error;
    EXPECT_TRUE(headless::parseScript(text.str(), parsed, error)) << error.line << ": " << error.message;
    EXPECT_EQ(parsed.size(), expected.size());
    ::unlink(path.c_str());
}

}  // namespace
}  // namespace lantag::desktop
