#pragma once
// A sprite with three independent kinds of motion, all advanced by Update:
// frames cut from a grid or listed one by one, a constant drift of the
// texture coordinates, and one key-framed draw track ("DrawEx" with
// position, scale, rotation and pivot offset; "DrawScale" with position and
// size; "DrawClip" with position and a clip rectangle) drawn by DrawEx.
// Game code also draws single frames by index without playing anything.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/AnimationTiming.h"
#include "engine/render/Sprite.h"

namespace Orvik {

class AnimatedSprite : public Sprite {
 public:
  // x, y, scaleX, scaleY, angle, offsetX, offsetY, time
  using DrawExKey = std::array<float, 8>;
  // x, y, width, height, time
  using DrawScaleKey = std::array<float, 5>;
  // x, y, clip left, top, right, bottom, time
  using DrawClipKey = std::array<float, 7>;

  // The whole image without frames until SetFrameGrid.
  explicit AnimatedSprite(const std::string& imageFile);
  AnimatedSprite(const std::string& scriptFile, const std::string& tableName);
  explicit AnimatedSprite(const LuaObject& table);
  ~AnimatedSprite() override;

  // The sprite keys, then "MoveUV", "Animation", and one draw track.
  void LoadData(const LuaObject& table);

  // Cuts `area` into columns x rows equal cells, row by row, and keeps the
  // first `count` as frames.
  void SetFrameGrid(uint16_t columns, uint16_t rows, uint16_t count, const Rect& area);
  // The frames SetFrameGrid cuts: count cells of a columns x rows grid over
  // the area, row by row.
  static std::vector<Rect> GridFrames(uint16_t columns, uint16_t rows, uint16_t count, const Rect& area);
  // The frame's rectangle; an all-zero one past the end.
  const Rect& GetFrameRect(uint16_t index) const;

  void Update(float dt);

  // The single-frame draws: an index past the end draws the last frame; with
  // no frames nothing is drawn. The frame stays the source rectangle.
  void DrawFrame(uint16_t index, int x, int y);
  void DrawFrameAt(const Vector2& position, uint16_t index);
  // As DrawFrameAt with another texture for this one draw.
  void DrawFrameWithTexture(const Vector2& position, uint16_t index, Texture* texture);
  void DrawFrameTransformed(uint16_t index, float x, float y, float scaleX, float scaleY, float angle,
                            float offsetX, float offsetY);
  void DrawFrameClipped(uint16_t index, float x, float y, const Rect& clip);

  // Draws with the track's current values; nothing without a track.
  void DrawEx();
  // The same at another position (a "DrawScale" track keeps its size).
  void DrawExAt(const Vector2& position);

  // Gives a particle's copy the looks and playback of another sprite; the
  // texture and the draw tracks are not copied.
  void CopyFrom(const AnimatedSprite& other);

  float mDrawExTime = 0.0f;
  float mDrawExDirection = 1.0f;  // 1 forwards, 0 held, -1 backwards
  TrackKeys<8> mDrawExKeys;
  DrawExKey mDrawExValue{};
  TrackKeys<5> mDrawScaleKeys;
  DrawScaleKey mDrawScaleValue{};
  TrackKeys<7> mDrawClipKeys;
  DrawClipKey mDrawClipValue{};
  uint8_t mDrawExType = 0;
  std::vector<Rect> mFrames;
  Vector2 mMoveUV;
  uint16_t mFrame = 0;
  float mFramePos = 0.0f;
  float mSpeed = 1.0f;
  uint8_t mLoop = 0;
  uint16_t mFramesCols = 0;
  uint16_t mFramesRows = 0;

 private:
  void LoadAnimation(const LuaObject& animation);
  void LoadTracks(const LuaObject& table);
  void UpdateTrack(float dt);
  // Makes the frame (the last one past the end) the source rectangle;
  // false when there are no frames.
  bool SelectFrame(uint16_t index);
  void DrawTrackAt(float x, float y);
};

}  // namespace Orvik
