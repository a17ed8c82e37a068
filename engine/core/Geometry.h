/*
 * Supplies the value arithmetic behind node placement, bounds and colours. Affine carries points
 * between coordinate spaces: products chain transforms, inverse goes back the other way, and
 * applyRect turns a Rect into its bounds in the target space. Comparisons are exact, so floats
 * that reached the same value by different sums may still compare unequal.
 */
#pragma once
// 2D value types of the engine: Vec2 (points and vectors), Size, Rect,
// Color3B/Color4B, and Affine (a 2D affine transform).
//
// Coordinates are in design units with y pointing up. Affine maps
//   x' = a*x + c*y + tx,   y' = b*x + d*y + ty
// and `A * B` applies B first, then A.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vec2& o) const { return !(*this == o); }
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(const Vec2& o) const { return (*this - o).length(); }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  bool operator!=(const Size& o) const { return !(*this == o); }
};

// The origin is the lower left corner. Rect(10, 20, 100, 50) spans x 10 to 110 and y 20 to 70,
// with its middle at (60, 45). The tests below expect sizes that are not negative: with a negative
// width the minimum lies above the maximum and no point is inside.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  float getMinX() const { return origin.x; }
  float getMaxX() const { return origin.x + size.width; }
  float getMidX() const { return origin.x + size.width * 0.5f; }
  float getMinY() const { return origin.y; }
  float getMaxY() const { return origin.y + size.height; }
  float getMidY() const { return origin.y + size.height * 0.5f; }
  // Edges count as inside.
  bool containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  bool intersectsRect(const Rect& r) const {
    // Rectangles that merely touch do intersect: for spans 0 to 10 and 10 to 20, 10 < 10 is false,
    // so they are not counted as apart.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
  bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Color3B& o) const { return !(*this == o); }
  static const Color3B WHITE, BLACK, GRAY;
};
// Defined outside the struct because its type is still incomplete inside it; inline allows the
// header to be included in many source files.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::GRAY{150, 150, 150};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine identity() { return {}; }
  static Affine translation(float x, float y) { Affine t; t.tx = x; t.ty = y; return t; }
  static Affine scaling(float sx, float sy) { Affine t; t.a = sx; t.d = sy; return t; }
  // Clockwise rotation by `degrees` (y up).
  static Affine rotation(float degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
    // At 90 degrees a = 0, b = -1, c = 1 and d = 0, so (1, 0) goes to (0, -1): right turns to
    // down.
    Affine t; t.a = cs; t.b = -sn; t.c = sn; t.d = cs; return t;
  }

  // Order matters: translation(10, 0) * scaling(2, 2) takes (3, 0) to (16, 0), while the swapped
  // product takes it to (26, 0).
  Affine operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
  }
  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // A singular transform (scale 0) has no inverse; the identity is returned.
  Affine inverse() const {
    const float det = a * d - b * c;
    // An exact test: a tiny determinant passes it and gives very large factors.
    if (det == 0.0f) return {};
    Affine r;
    r.a = d / det; r.b = -b / det; r.c = -c / det; r.d = a / det;
    // Uses the inverted factors set just above. For scale 2 and tx 10, r.a is 0.5 and r.tx is -5,
    // which takes 16 back to 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  // Axis-aligned bounds of the transformed rectangle.
  Rect applyRect(const Rect& rc) const {
    // All four corners are needed, since a rotation can make a different one the extreme. A 2 by 1
    // rectangle at the origin turned by 90 degrees gets the bounds (0, -2, 1, 2). Taking minimum
    // and maximum also keeps the size positive under a mirroring scale.
    const Vec2 p[4] = {apply({rc.getMinX(), rc.getMinY()}), apply({rc.getMaxX(), rc.getMinY()}),
                       apply({rc.getMinX(), rc.getMaxY()}), apply({rc.getMaxX(), rc.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
      x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

}  // namespace engine
