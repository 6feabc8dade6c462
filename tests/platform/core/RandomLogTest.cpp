/*
 * Checks two small services without a director. `Random` must repeat an exact sequence for a given
 * seed, and the log must report each warned subject once until it is reset. The log's sink and its
 * record of subjects are shared by the whole process, so the test sets both up and removes its
 * sink afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/random/Random.h"

namespace platform::testing {
namespace {

TEST(Random, SeededGeneratorGivesThePcg32ReferenceSequence) {
    // The reference generator's published output for seed 42 on stream 54.
    Random random(42);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t value : expected) EXPECT_EQ(random.next(), value);
}

TEST(Random, ReseedingRepeatsTheRun) {
    Random random(7);
    std::vector<uint32_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(random.next());
    // Reseeding must discard the whole state, since five values have already been drawn.
    random.seed(7);
    for (uint32_t value : first) EXPECT_EQ(random.next(), value);
    random.seed(8);
    EXPECT_NE(random.next(), first[0]);
}

TEST(Log, WarnOnceReportsEachSubjectOnceThroughTheInstalledSink) {
    std::vector<std::pair<log::Level, std::string>> seen;
    log::setSink([&](log::Level level, const std::string& message) { seen.emplace_back(level, message); });
    // Subjects warned about earlier in the process would otherwise be swallowed here.
    log::resetWarnings();
    log::warnOnce("missing.png", "missing picture missing.png");
    log::warnOnce("missing.png", "missing picture missing.png");
    log::warnOnce("other.png", "missing picture other.png");
    log::error("broken");
    log::resetWarnings();
    log::warnOnce("missing.png", "again");
    // The sink refers to the local `seen`, so it must be gone before the test returns.
    log::setSink({});
    // Six reports leave four entries: the second "missing.png" is dropped, and the one after the
    // reset counts again.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], std::make_pair(log::Level::Warning, std::string("missing picture missing.png")));
    EXPECT_EQ(seen[1].second, "missing picture other.png");
    EXPECT_EQ(seen[2], std::make_pair(log::Level::Error, std::string("broken")));
    EXPECT_EQ(seen[3].second, "again");
}

}  // namespace
}  // namespace platform::testing
