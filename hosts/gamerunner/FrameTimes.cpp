/*
 * Keeps frame times as bucket counts on a logarithmic scale, so that a percentile is found by
 * walking the counts upwards, while the slowest time and the budget counts stay exact.
 */
#include "hosts/gamerunner/FrameTimes.h"

#include <cmath>

namespace lantag::headless {

std::size_t FrameTimes::bucketOf(double millis) {
    // Written as a negated test so that NaN lands in bucket 0 too. Above it, 0.0015 ms gives
    // 40.75, rounded up to bucket 41, whose edge is about 0.001504.
    if (!(millis > kSmallest)) return 0;
    const double index = std::ceil(std::log(millis / kSmallest) / std::log(kGrowth));
    return index >= static_cast<double>(kBuckets - 1) ? kBuckets - 1 : static_cast<std::size_t>(index);
}

double FrameTimes::upperEdge(std::size_t bucket) { return kSmallest * std::pow(kGrowth, static_cast<double>(bucket)); }

void FrameTimes::add(double millis) {
    ++buckets_[bucketOf(millis)];
    for (std::size_t i = 0; i < kBudgets.size(); ++i) overBudgets_[i] += millis > kBudgets[i];
    if (count_ == 0 || millis > max_) {
        max_ = millis;
        slowest_ = count_;
    }
    ++count_;
}

double FrameTimes::percentile(double p) const {
    if (count_ == 0) return 0;
    // The frame of that rank (nearest rank), and the edge of its bucket, never beyond the slowest.
    const double rank = std::ceil(p * static_cast<double>(count_));
    // With p 0.5 and 5 frames the rank is 3; p 0 still takes the fastest frame.
    const uint64_t wanted = rank < 1 ? 1 : static_cast<uint64_t>(rank);
    uint64_t seen = 0;
    for (std::size_t b = 0; b < kBuckets; ++b) {
        seen += buckets_[b];
        if (seen >= wanted) return std::fmin(upperEdge(b), max_);
    }
    return max_;
}

}  // namespace lantag::headless
