#pragma once
// Plain value types of the 2D world: points, sizes, rectangles, colours, affine transforms.
// Design coordinates: origin bottom-left, y up, in points of the 320 x 480 screen.

#include <cmath>
#include <cstdint>

namespace platform {

struct Vec2 {
    double x = 0;
    double y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(double px, double py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    double length() const { return std::hypot(x, y); }
    double distanceTo(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    double width = 0;
    double height = 0;
    constexpr bool operator==(const Size&) const = default;
};

/// The screen the game is laid out on, in design points; every host scales it to its own.
inline constexpr Size kDesignSize{320, 480};

/// A rectangle with (x, y) its bottom-left corner. Rectangles are closed: a point on an
/// edge is inside, and two rectangles that only touch intersect.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    constexpr double minX() const { return x; }
    constexpr double minY() const { return y; }
    constexpr double maxX() const { return x + width; }
    constexpr double maxY() const { return y + height; }
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersects(const Rect& o) const {
        return !(o.minX() > maxX() || o.maxX() < minX() || o.minY() > maxY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

/// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The transform that applies `first`, then this one.
    constexpr AffineTransform after(const AffineTransform& first) const {
        return {a * first.a + c * first.b,         b * first.a + d * first.b,
                a * first.c + c * first.d,         b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx,  b * first.tx + d * first.ty + ty};
    }
    AffineTransform inverted() const {
        const double det = a * d - b * c;
        if (det == 0) return identity();
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    /// The smallest upright rectangle holding `r` transformed.
    Rect applyToRect(const Rect& r) const {
        const Vec2 corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const Vec2& p : corners) {
            minX = p.x < minX ? p.x : minX;
            maxX = p.x > maxX ? p.x : maxX;
            minY = p.y < minY ? p.y : minY;
            maxY = p.y > maxY ? p.y : maxY;
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

}  // namespace platform
