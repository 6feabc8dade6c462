#pragma once
// Arrays numbered the way the game numbers things: members 1 to 5, lines 1 to 4.

#include <array>
#include <stdexcept>

namespace lantag {

/// N values reached by their number 1..N; any other number throws std::out_of_range.
template <class T, int N>
struct Numbered {
    std::array<T, N> items{};

    static constexpr int count = N;
    constexpr T& operator[](int k) { return items[slot(k)]; }
    constexpr const T& operator[](int k) const { return items[slot(k)]; }
    /// Gives every entry the same value.
    constexpr void fill(const T& value) { items.fill(value); }
    constexpr auto begin() { return items.begin(); }
    constexpr auto end() { return items.end(); }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }

private:
    static constexpr std::size_t slot(int k) {
        if (k < 1 || k > N) throw std::out_of_range("number outside 1..N");
        return static_cast<std::size_t>(k - 1);
    }
};

/// One value per member of a team (player numbers 1 to 5).
template <class T>
using PerMember = Numbered<T, 5>;
/// One value per court line (lines 1 to 4).
template <class T>
using PerLine = Numbered<T, 4>;

}  // namespace lantag
