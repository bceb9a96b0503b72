#pragma once
// What the four level backgrounds share: a sky animation behind a painted
// picture with transparent parts, water meshes under it whose texture
// scrolls, and birds flying key-framed paths above it. Each background
// (Bk01 to Bk04) loads, updates and draws its parts in its own order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/Array.h"
#include "game/game/BackgroundBird.h"
#include "game/util/Blank.h"

namespace Orvik {
class AnimatedSprite;
class Mesh;
class Sprite;
}  // namespace Orvik

class Background : public Blank {
 public:
  struct Water {
    Orvik::Mesh* mMesh = nullptr;
    float mScrollRate = 0.0f;  // texture v per second
  };
  // A water vertex held at a screen position so the texture fills the
  // river's shape in the picture.
  struct Pin {
    uint16_t mRow;
    uint16_t mColumn;
    float mX;
    float mY;
  };

  static constexpr float kBirdScale = 0.5f;
  static constexpr float kFirstBirdRate = 10.0f;
  static constexpr float kSecondBirdRate = 11.0f;

  // Bk01 for type 0 and for any type the game does not know, else Bk02..Bk04.
  static std::unique_ptr<Background> Create(uint8_t type);

  ~Background() override;
  void Start() override {}

  // Pins that name a vertex the grid has; the others are left alone.
  static void PinGrid(Orvik::Mesh& mesh, const std::vector<Pin>& pins);

  Orvik::AnimatedSprite* mSky = nullptr;
  Orvik::Sprite* mPicture = nullptr;
  Orvik::AnimatedSprite* mBirdSprite = nullptr;
  float mBirdAlpha = 1.0f;
  Orvik::Array<BackgroundBird*> mBirds;
  std::vector<Water> mWaters;
  // Every sprite and mesh made here, given back to the sprite manager at the end.
  std::vector<Orvik::Mesh*> mTurningParts;

 protected:
  void LoadSky(const std::string& file);
  void LoadPicture(const std::string& image, int height);
  void LoadBirdSprite(const std::string& file, float alpha);
  void LoadBirds(const std::string& file);
  Orvik::Mesh* LoadWater(const std::string& file, const std::string& table, float scrollRate);
  Orvik::Mesh* LoadTurningPart(const std::string& image, uint16_t size);

  void UpdateBirds(float dt);
  void UpdateWater(float dt);
  void UpdateSky(float dt);

  void DrawWater();
  void DrawSky();
  void DrawPicture();
  void DrawBirds();
};
