// The headless driver's script parser on any text: it takes the script or names the first bad
// line with a reason, and every command it takes is within the driver's bounds. The reason goes
// into the trace, which stays valid UTF-8 JSON whatever bytes the script held.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "hosts/gamerunner/Json.h"
#include "hosts/headless/Script.h"

namespace {

using lantag::fuzz::check;
using lantag::headless::Command;
using Kind = Command::Kind;

/// True when `text` is valid UTF-8 with no raw control character (as a JSON string's body is).
bool isJsonSafeUtf8(const std::string& text) {
    // The step is at the end of the body because a character takes one to four bytes.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20) return false;
        // The lead byte's top bits tell how many bytes follow: 0x41 none, 0xC3 one, 0xE2 two, 0xF0
        // three. A stray continuation byte such as 0x80 matches none of them and gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The sign is tested first, so -1 is never added to the unsigned index. The second test
        // refuses a character cut off by the end: 0xC3 as the last byte needs one more.
        if (extra < 0 || i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        }
        i += 1 + extra;
    }
    return true;
}

// `Drag` takes two points and then its seconds. `UntilScene` falls under the default, but
// `checkCommand()` deals with it before using the count.
std::size_t numbersOf(Kind kind) {
    switch (kind) {
        case Kind::Wait:
        case Kind::Frames: return 1;
        case Kind::Tap:
        case Kind::Press:
        case Kind::Move:
        case Kind::Release: return 2;
        case Kind::Drag: return 5;
        default: return 0;
    }
}

void checkCommand(const Command& c) {
    for (double n : c.numbers) check(std::isfinite(n), "every number taken is finite");
    const std::size_t wanted = numbersOf(c.kind);
    // Handled apart because its number is optional, which the exact count below would refuse.
    if (c.kind == Kind::UntilScene) {
        check(c.numbers.size() <= 1 && !c.text.empty(), "until-scene has a scene and at most one number");
        if (!c.numbers.empty()) check(c.numbers[0] > 0 && c.numbers[0] <= lantag::headless::kMaxScriptSeconds, "until-scene's seconds are in bounds");
        return;
    }
    check(c.numbers.size() == wanted, "a command has the numbers its word takes");
    // Only the coordinates are held to the touch range; a drag's fifth number is its seconds and
    // has its own bounds below.
    const std::size_t positions = c.kind == Kind::Drag ? 4 : wanted == 2 ? 2 : 0;
    for (std::size_t i = 0; i < positions; ++i) check(std::fabs(c.numbers[i]) <= 100'000, "a touch is within reach");
    if (c.kind == Kind::Wait || c.kind == Kind::Drag) {
        // The last number is the seconds for both kinds: the only one of a wait, the fifth of a
        // drag.
        const double seconds = c.numbers.back();
        check(seconds >= 0 && seconds <= lantag::headless::kMaxScriptSeconds, "a command's seconds are in bounds");
    }
    if (c.kind == Kind::Frames) {
        // Comparing with the floor refuses fractions: 3 passes, 2.5 does not.
        check(c.numbers[0] >= 0 && c.numbers[0] == std::floor(c.numbers[0]), "frames are a whole number");
    }
    if (c.kind == Kind::HostConfirm || c.kind == Kind::Shot) check(!c.text.empty(), "a title or file is given");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Built from pointer and size, since the input has no closing zero and may hold zero bytes.
    const std::string source(reinterpret_cast<const char*>(data), size);
    std::vector<Command> commands;
    lantag::headless::ScriptError error;
    if (lantag::headless::parseScript(source, commands, error)) {
        int line = 0;
        for (const Command& c : commands) {
            // Strictly greater, so a line gives at most one command and numbering starts at 1 or
            // later; gaps are allowed.
            check(c.line > line, "commands keep the order of their lines");
            line = c.line;
            checkCommand(c);
        }
        return 0;
    }
    check(error.line >= 1 && !error.message.empty(), "a bad script names its line and what is wrong");
    const std::string quoted = lantag::headless::json::quote(error.message);
    // The size test keeps a lone quote mark from counting as both the opening and the closing one.
    check(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"', "the reason is a JSON string");
    check(isJsonSafeUtf8(quoted), "the reason is valid UTF-8 in the trace");
    return 0;
}
