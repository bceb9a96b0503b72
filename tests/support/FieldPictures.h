#pragma once
// What each farm object of the level in play draws, as a player sees it:
// every quad its drawing sends to the screen, cut down to the pixels of its
// picture that show (alpha from kShows up). The objects are drawn once more
// for it, one by one, into a device that forwards the states to the game's
// and keeps the quads instead of drawing them, so the next frame is as it
// would have been. Effects and the tutorial's arrows are left out: they are
// drawn over other things on purpose.
//
//   for (const auto& picture : TestSupport::FieldPictures::Take()) ...
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/util/Rect.h"

class Entity;

namespace TestSupport {

class FieldPictures {
 public:
  // A pixel whose alpha is below this is too faint to count.
  static constexpr uint8_t kShows = 96;

  struct Picture {
    const Entity* entity = nullptr;
    std::string image;  // the texture's file name, lower case
    Orvik::Rect rect;   // the shown pixels' bounds, on the screen

    // Whether the picture shows at a point of the screen inside its rect;
    // everywhere for a picture whose pixels are unknown or turned.
    bool Shows(float x, float y) const;
    // The screen's pixels where both show.
    int CommonPixels(const Picture& other) const;
    // The screen's pixels inside an area where the picture shows.
    int PixelsIn(const Orvik::Rect& area) const;

    // The texture's alpha and how the quad lays it on the screen: x0 and
    // u0 at its left corner, x1 and u1 at its right; y0 and v0 at its
    // bottom, y1 and v1 at its top.
    const std::vector<uint8_t>* alpha = nullptr;
    int width = 0;
    int height = 0;
    float x0 = 0, x1 = 0, u0 = 0, u1 = 0, y0 = 0, y1 = 0, v0 = 0, v1 = 0;
  };

  // Every object's pictures, in the level's order of objects; empty outside
  // a level or inside a frame.
  static std::vector<Picture> Take();

 private:
  FieldPictures() = default;
  // The bounds of the shown pixels of a texel area of the image, in texels;
  // empty when none shows, the whole area when the image cannot be read.
  Orvik::Rect Shown(const std::string& image, int width, int height, const Orvik::Rect& texels);
  const std::vector<uint8_t>& Alpha(const std::string& image, int width, int height);

  std::map<std::string, std::vector<uint8_t>> mAlpha;  // by image; empty when unread
};

}  // namespace TestSupport
