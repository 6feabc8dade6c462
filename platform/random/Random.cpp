#include "platform/random/Random.h"

namespace platform {
namespace {
// PCG32 (XSH RR) with a fixed stream, so a seed alone reproduces a run.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kStream = 54;
}  // namespace

void Random::seed_(uint64_t s) {
    state_ = 0;
    inc_ = (kStream << 1u) | 1u;
    next();
    state_ += s;
    next();
}

uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

}  // namespace platform
