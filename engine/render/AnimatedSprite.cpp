/*
 * Loads a sprite's frames, texture drift and one draw track from a Lua table, then plays and draws
 * them. LoadData resets the track clock and reads the base keys before the frames, since the grid
 * is cut from the source rectangle. Update moves the frame position, makes that frame the source
 * rectangle and has UpdateTrack write the track's current values, which DrawEx and DrawExAt later
 * draw. Wherever tracks are told apart the order is the same: DrawEx keys first, then DrawScale,
 * then DrawClip. The draws by index bypass playback and leave its position alone.
 */
#include "engine/render/AnimatedSprite.h"

#include <algorithm>
#include <cstdint>

#include "engine/script/LuaObject.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/util/NumberFit.h"

namespace Orvik {

namespace {
// Data numbers become 16- and 8-bit counts by truncation to an int and
// wrapping; a number no int holds counts as missing.
bool ReadWrapped16(const LuaObject& table, const char* key, uint16_t& out) {
  int value = 0;
  if (!table.ReadInt(key, value)) return false;
  // 65537 becomes 1 here. When the key is missing, out keeps what the caller put there, and
  // LoadAnimation relies on that for its default frame count.
  out = static_cast<uint16_t>(value);
  return true;
}

bool ReadWrapped8(const LuaObject& table, const char* key, uint8_t& out) {
  int value = 0;
  if (!table.ReadInt(key, value)) return false;
  out = static_cast<uint8_t>(value);
  return true;
}

// A frame rectangle in whole pixels; one whose numbers no int holds is left out.
bool ReadFrameRect(const LuaObject& item, Rect& out) {
  float v[4];
  int pixels[4];
  if (!item.IsTable() || !item.GetFloats(v, 4)) return false;
  for (int i = 0; i < 4; ++i) {
    // The integers serve only as a range test; the rectangle is built from the floats.
    if (!FitInteger(v[i], pixels[i])) return false;
  }
  out = Rect(v[0], v[1], v[2], v[3]);
  return true;
}

// Appends every array entry of `list` that holds the key's numbers.
template <std::size_t Count>
void ReadKeys(const LuaObject& list, TrackKeys<Count>& keys) {
  list.ForEachItem([&keys](int, const LuaObject& item) {
    std::array<float, Count> key{};
    // An entry that is no table or lacks a number is skipped, so the keys stay dense. They keep
    // list order and are not sorted: UpdateTrack takes the last key's time as the track's end, so
    // times have to rise through the list.
    if (item.IsTable() && item.GetFloats(key.data(), static_cast<int>(Count))) keys.push_back(key);
  });
}

TrackEnd DrawExEnd(uint8_t type) {
  switch (type) {
    case 0: return TrackEnd::PingPong;
    case 1: return TrackEnd::Restart;
    // Type 2 runs on here but holds in DrawClipEnd. The values drawn past the last key are the
    // same either way; only the clock differs.
    default: return TrackEnd::Run;
  }
}

TrackEnd DrawClipEnd(uint8_t type) {
  switch (type) {
    case 0: return TrackEnd::PingPong;
    case 1: return TrackEnd::Restart;
    case 2: return TrackEnd::Hold;
    default: return TrackEnd::Run;
  }
}
}  // namespace

AnimatedSprite::AnimatedSprite(const std::string& imageFile) : Sprite(imageFile) {}

AnimatedSprite::AnimatedSprite(const std::string& scriptFile, const std::string& tableName) {
  ReadScriptTable(scriptFile, tableName, [this](const LuaObject& table) { LoadData(table); });
}

AnimatedSprite::AnimatedSprite(const LuaObject& table) { LoadData(table); }

AnimatedSprite::~AnimatedSprite() = default;

void AnimatedSprite::LoadData(const LuaObject& table) {
  mDrawExTime = 0.0f;
  mDrawExDirection = 1.0f;
  // Must come before LoadAnimation, which cuts the frame grid out of mSrcRect as it stands by
  // then.
  NullSprite::LoadData(table);

  LuaStackGuard guard(table.GetState());
  table.ReadVector2("MoveUV", mMoveUV);
  const LuaObject animation = table.GetField("Animation");
  if (animation.IsTable()) LoadAnimation(animation);
  LoadTracks(table);
}

void AnimatedSprite::LoadAnimation(const LuaObject& animation) {
  float value = 0.0f;
  if (animation.ReadNumber("Loop", value)) mLoop = value > 0.0f;
  animation.ReadNumber("Speed", mSpeed);

  uint16_t columns = 0;
  uint16_t rows = 0;
  ReadWrapped16(animation, "FramesCols", columns);
  ReadWrapped16(animation, "FramesRows", rows);
  // Multiplied as unsigned 32-bit, because two 16-bit counts promoted to int could overflow it.
  // The result wraps to 16 bits: 300 x 300 is 90000 and becomes 24464. Without a FramesCols or
  // FramesRows key the product is 0, so no frames are cut unless NumFrames gives a count.
  uint16_t count = static_cast<uint16_t>(static_cast<uint32_t>(columns) * rows);
  ReadWrapped16(animation, "NumFrames", count);
  SetFrameGrid(columns, rows, count, mSrcRect);

  const LuaObject list = animation.GetField("FramesList");
  if (list.IsTable()) {
    // A list replaces the grid's frames entirely, even when none of its entries can be read.
    mFrames.clear();
    list.ForEachItem([this](int, const LuaObject& item) {
      Rect frame;
      if (ReadFrameRect(item, frame)) mFrames.push_back(frame);
    });
  }
}

void AnimatedSprite::LoadTracks(const LuaObject& table) {
  const LuaObject drawEx = table.GetField("DrawEx");
  if (drawEx.IsTable()) {
    mDrawExKeys.clear();
    ReadWrapped8(drawEx, "Type", mDrawExType);
    ReadKeys(drawEx, mDrawExKeys);
    // Starting from the first key lets a draw before the first Update show the track's opening
    // pose.
    if (!mDrawExKeys.empty()) mDrawExValue = mDrawExKeys.front();
  }
  // The first track with keys wins, and the tables after it are not read.
  if (!mDrawExKeys.empty()) return;

  const LuaObject drawScale = table.GetField("DrawScale");
  if (drawScale.IsTable()) {
    mDrawScaleKeys.clear();
    ReadKeys(drawScale, mDrawScaleKeys);
    if (!mDrawScaleKeys.empty()) mDrawScaleValue = mDrawScaleKeys.front();
  }
  if (!mDrawScaleKeys.empty()) return;

  const LuaObject drawClip = table.GetField("DrawClip");
  if (drawClip.IsTable()) {
    mDrawClipKeys.clear();
    // Shares its field with the DrawEx type. This point is reached only without DrawEx keys, so
    // the two tracks never need it at once.
    ReadWrapped8(drawClip, "Type", mDrawExType);
    ReadKeys(drawClip, mDrawClipKeys);
    if (!mDrawClipKeys.empty()) mDrawClipValue = mDrawClipKeys.front();
  }
}

void AnimatedSprite::SetFrameGrid(uint16_t columns, uint16_t rows, uint16_t count, const Rect& area) {
  mFramesCols = columns == 0 ? 1 : columns;
  mFramesRows = rows == 0 ? 1 : rows;
  mFrames = GridFrames(columns, rows, count, area);
}

std::vector<Rect> AnimatedSprite::GridFrames(uint16_t columns, uint16_t rows, uint16_t count, const Rect& area) {
  // Repeats SetFrameGrid's guard because this static method can be called directly, and a zero
  // would be a division by zero below.
  if (columns == 0) columns = 1;
  if (rows == 0) rows = 1;
  // Cells are whole pixels and the remainder is left over at the right and bottom. An area of 100
  // x 50 at the origin in 3 columns and 2 rows gives cells of 33 x 25; index 4 is row 1, column 1,
  // so its rectangle is 33, 25, 66, 50. A count above columns times rows yields just the cells
  // there are.
  const int cellWidth = ClampToInteger<int>(area.right - area.left) / columns;
  const int cellHeight = ClampToInteger<int>(area.bottom - area.top) / rows;

  std::vector<Rect> frames;
  for (unsigned row = 0; row < rows && frames.size() < count; ++row) {
    for (unsigned column = 0; column < columns && frames.size() < count; ++column) {
      // 64 bits: a column times a cell width can pass an int.
      const float left = area.left + static_cast<float>(static_cast<int64_t>(column) * cellWidth);
      const float top = area.top + static_cast<float>(static_cast<int64_t>(row) * cellHeight);
      frames.emplace_back(left, top, left + static_cast<float>(cellWidth), top + static_cast<float>(cellHeight));
    }
  }
  return frames;
}

const Rect& AnimatedSprite::GetFrameRect(uint16_t index) const {
  // Static, so the returned reference outlives the call. A reference into mFrames lasts only until
  // that list changes.
  static const Rect kNoFrame;
  return index < mFrames.size() ? mFrames[index] : kNoFrame;
}

void AnimatedSprite::Update(float dt) {
  if (mMoveUV.x != 0.0f || mMoveUV.y != 0.0f) {
    for (unsigned i = 0; i < mRenderData.mVertexCount; ++i) {
      // The drift adds to the coordinates already in the vertices: a MoveUV of 0.5 with a dt of
      // 0.02 moves them by 0.01.
      mRenderData.mVertexData[i].u += mMoveUV.x * dt;
      mRenderData.mVertexData[i].v += mMoveUV.y * dt;
    }
  }

  if (!mFrames.empty()) {
    // Speed is in frames per second: at speed 10 and a dt of 0.05 the position gains 0.5, so a
    // frame shows for two updates. Both calls get the same list size, which keeps mFrame a valid
    // index.
    mFramePos = AdvanceFramePosition(mFramePos, mSpeed, dt, mFrames.size(), mLoop != 0);
    mFrame = FrameAt(mFramePos, mFrames.size());
    SetSrcRect(mFrames[mFrame]);
  }

  UpdateTrack(dt);
}

void AnimatedSprite::UpdateTrack(float dt) {
  if (!mDrawExKeys.empty()) {
    // The last float of each key is its time, and the final key's time is the length of the track.
    StepTrackClock(mDrawExTime, mDrawExDirection, dt, mDrawExKeys.back()[7], DrawExEnd(mDrawExType));
    InterpolateTrack(mDrawExKeys, mDrawExTime, mDrawExValue);
  } else if (!mDrawScaleKeys.empty()) {
    // A DrawScale track has no type of its own and always runs back and forth.
    StepTrackClock(mDrawExTime, mDrawExDirection, dt, mDrawScaleKeys.back()[4], TrackEnd::PingPong);
    InterpolateTrack(mDrawScaleKeys, mDrawExTime, mDrawScaleValue);
  } else if (!mDrawClipKeys.empty()) {
    StepTrackClock(mDrawExTime, mDrawExDirection, dt, mDrawClipKeys.back()[6], DrawClipEnd(mDrawExType));
    InterpolateTrack(mDrawClipKeys, mDrawExTime, mDrawClipValue);
  }
}

bool AnimatedSprite::SelectFrame(uint16_t index) {
  if (mFrames.empty()) return false;
  // The empty test above must come first, since size() - 1 would wrap around on an empty list.
  const std::size_t frame = std::min<std::size_t>(index, mFrames.size() - 1);
  // mFrame and mFramePos are not touched, so the next Update puts the playing frame back.
  SetSrcRect(mFrames[frame]);
  return true;
}

void AnimatedSprite::DrawFrame(uint16_t index, int x, int y) {
  if (SelectFrame(index)) Draw(x, y);
}

void AnimatedSprite::DrawFrameAt(const Vector2& position, uint16_t index) {
  if (SelectFrame(index)) Draw(ClampToInteger<int>(position.x), ClampToInteger<int>(position.y));
}

void AnimatedSprite::DrawFrameWithTexture(const Vector2& position, uint16_t index, Texture* texture) {
  Texture* own = mRenderData.mTexture;
  mRenderData.mTexture = texture;
  DrawFrameAt(position, index);
  // Restored even when there was no frame to draw, so later draws use the sprite's own texture
  // again.
  mRenderData.mTexture = own;
}

void AnimatedSprite::DrawFrameTransformed(uint16_t index, float x, float y, float scaleX, float scaleY,
                                          float angle, float offsetX, float offsetY) {
  if (SelectFrame(index)) DrawTransformed(x, y, scaleX, scaleY, angle, offsetX, offsetY);
}

void AnimatedSprite::DrawFrameClipped(uint16_t index, float x, float y, const Rect& clip) {
  if (mFrames.empty()) return;
  const Rect frame = mFrames[std::min<std::size_t>(index, mFrames.size() - 1)];
  DrawClipped(frame, clip, x, y);
}

// The caller supplies the position, so the x and y of the current values are not read here; DrawEx
// passes them in and DrawExAt replaces them.
void AnimatedSprite::DrawTrackAt(float x, float y) {
  if (!mDrawExKeys.empty()) {
    const DrawExKey& v = mDrawExValue;
    DrawTransformed(x, y, v[2], v[3], v[4], v[5], v[6]);
  } else if (!mDrawScaleKeys.empty()) {
    DrawStretched(ClampToInteger<int>(x), ClampToInteger<int>(y), ClampToInteger<int>(mDrawScaleValue[2]),
                  ClampToInteger<int>(mDrawScaleValue[3]));
  } else if (!mDrawClipKeys.empty()) {
    const DrawClipKey& v = mDrawClipValue;
    DrawClippedKeepRect(Rect(v[2], v[3], v[4], v[5]), x, y);
  }
}

void AnimatedSprite::DrawEx() {
  if (!mDrawExKeys.empty()) {
    DrawTrackAt(mDrawExValue[0], mDrawExValue[1]);
  } else if (!mDrawScaleKeys.empty()) {
    DrawTrackAt(mDrawScaleValue[0], mDrawScaleValue[1]);
  } else if (!mDrawClipKeys.empty()) {
    DrawTrackAt(mDrawClipValue[0], mDrawClipValue[1]);
  }
}

void AnimatedSprite::DrawExAt(const Vector2& position) { DrawTrackAt(position.x, position.y); }

void AnimatedSprite::CopyFrom(const AnimatedSprite& other) {
  mRenderData.mBlendMode = other.mRenderData.mBlendMode;
  mRenderData.mFilter = other.mRenderData.mFilter;
  mPos = other.mPos;
  // The flags first, so that the copied rectangle's coordinates are mirrored
  // as the other's are.
  mMirrorH = other.mMirrorH;
  mMirrorV = other.mMirrorV;
  SetSrcRect(other.mSrcRect);
  mColour = other.mColour;
  // Without frames in the other sprite this one keeps its own. The copied position may then lie
  // past the end of the list, and the next Update brings it back into range.
  if (!other.mFrames.empty()) mFrames = other.mFrames;
  mMoveUV = other.mMoveUV;
  mFrame = other.mFrame;
  mFramePos = other.mFramePos;
  mSpeed = other.mSpeed;
  mLoop = other.mLoop;
}

}  // namespace Orvik
