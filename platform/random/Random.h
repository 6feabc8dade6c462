#pragma once
// The game's only source of randomness: a seedable uniform 32-bit generator (PCG32), so a
// run is reproduced from its seed.

#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) { seed_(seed); }
    void seed(uint64_t s) { seed_(s); }
    /// A uniform 32-bit number.
    uint32_t next();

private:
    void seed_(uint64_t s);
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace platform
