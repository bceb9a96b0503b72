#pragma once

namespace Orvik {

// Left, top, right, bottom in logical pixels. Containment includes all four
// edges; a rectangle of four zeros means that none was given.
struct Rect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  Rect() = default;
  Rect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}

  bool IsEmpty() const { return left == 0.0f && top == 0.0f && right == 0.0f && bottom == 0.0f; }
  bool Contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

}  // namespace Orvik
