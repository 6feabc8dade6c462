#pragma once
// The wall-clock times of a run's frames in a fixed amount of memory, however long the run:
// a histogram with buckets 1 % wide (from 1 microsecond to over a minute), the exact
// slowest time and which frame it was. Percentiles are read from the buckets, so they are
// within 1 % of the exact figure.

#include <array>
#include <cstdint>

namespace lantag::headless {

class FrameTimes {
public:
    void add(double millis);
    uint64_t count() const { return count_; }
    /// The time below which a share `p` (0..1) of the frames took, in milliseconds; 0 when
    /// no frame was added.
    double percentile(double p) const;
    double max() const { return max_; }
    /// The index (from 0, in the order added) of the slowest frame; 0 when none was added.
    uint64_t slowest() const { return slowest_; }
    /// Frames slower than each of these budgets (milliseconds), counted exactly.
    static constexpr std::array<double, 2> kBudgets{8.0, 1000.0 / 60.0};
    const std::array<uint64_t, kBudgets.size()>& overBudgets() const { return overBudgets_; }

private:
    static constexpr double kSmallest = 0.001;  // milliseconds: the first bucket's upper edge
    static constexpr double kGrowth = 1.01;     // each bucket's edge is 1 % above the last
    static constexpr std::size_t kBuckets = 1800;  // up to about 60 s; longer ones go in the last

    static std::size_t bucketOf(double millis);
    static double upperEdge(std::size_t bucket);

    std::array<uint64_t, kBuckets> buckets_{};
    uint64_t count_ = 0;
    double max_ = 0;
    uint64_t slowest_ = 0;
    std::array<uint64_t, kBudgets.size()> overBudgets_{};
};

}  // namespace lantag::headless
