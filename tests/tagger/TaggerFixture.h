#pragma once
// A tagger half on the headless director, entered from what the versus intro leaves.

#include <string>

#include "platform/core/Node.h"
#include "platform/nodes/Sprite.h"
#include "shell/StoredState.h"
#include "tagger/TaggerScene.h"
#include "tests/match/MatchFixture.h"

namespace lantag::test {

class TaggerFixture : public MatchFixture {
protected:
    static constexpr double kFrame = 1.0 / 60;

    /// The player (team 3) tags first against team 5: a fresh half, or a continuation.
    static MatchStart taggerHalf(bool continuation = false) {
        MatchStart s;
        s.role = roles::kTagger;
        s.continuation = continuation;
        return s;
    }
    /// Enters a fresh tagger half without starting it.
    TaggerScene* enterTaggerHalf() { return enter<TaggerScene>(taggerHalf()); }

    /// Steps until `node` stands at `at`; false after `maxSeconds`.
    bool waitUntilAt(const platform::Node* node, platform::Vec2 at, double maxSeconds) {
        return stepUntil([&] { return node->position() == at; }, maxSeconds);
    }

    static const std::string& frameName(const platform::Node* node) {
        return static_cast<const platform::Sprite*>(node)->frameName();
    }
};

}  // namespace lantag::test
