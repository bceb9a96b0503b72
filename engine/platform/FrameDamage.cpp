/*
 * Plans how little of each render target a recorded frame has to redraw. Walk sorts the frame's
 * commands into segments, one for each stretch on a target, and items, one for each clear, quad or
 * line. Compare matches a segment's hashes with those Keep stored earlier, and Gather turns the
 * differences into rectangles that do not overlap. Textures carry versions and lists of changed
 * rectangles, so a change in one target reaches the quads that sample it. Work, WorkAside and
 * Unplanned all advance those versions, so a frame goes through one of them.
 */
#include "engine/platform/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/platform/GraphicsDevice.h"

namespace Orvik::Platform {

namespace {

using Box = FrameDamage::Box;

// Takes eight bytes at a time and the rest singly: 20 bytes make two words and four single steps.
// memcpy is used because the data need not be aligned for a 64-bit read.
uint64_t Mix(uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 32;
  }
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  return hash;
}

uint64_t MixWord(uint64_t hash, uint64_t word) { return Mix(hash, &word, sizeof(word)); }

// How far inside an edge a pixel's centre must lie to be drawn for sure.
constexpr float kSnap = 1.0f / 64.0f;

// Boxes that do not meet give an inverted result: 0..10 and 20..30 yield left 20 and right 10.
// Callers ask Empty before they draw on it.
Box Intersect(const Box& a, const Box& b) {
  return Box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
}

// Right and bottom are exclusive, so boxes that merely touch, such as 0..8 and 8..16, do not
// overlap.
bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The smallest box around both, which may take in pixels that belong to neither; Gather weighs
// that cost.
Box Union(const Box& a, const Box& b) {
  return Box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
             std::max(a.bottom, b.bottom)};
}

// Whole pixels around a span of pixel coordinates; false for a span that
// is not finite.
bool Span(float low, float high, int& from, int& to) {
  if (!std::isfinite(low) || !std::isfinite(high)) return false;
  // Converting a float beyond the range of int is undefined, so the span is clamped first. The
  // ends may come in either order: 7.9 and 3.2 give 3 to 8.
  constexpr float kFar = 1e7f;
  from = static_cast<int>(std::floor(std::clamp(std::min(low, high), -kFar, kFar)));
  to = static_cast<int>(std::ceil(std::clamp(std::max(low, high), -kFar, kFar)));
  return true;
}

// A scissor of zero width or height counts as off, and so does the kNone state a walk begins with.
bool ScissorOn(const FrameCommand& scissor) {
  return scissor.kind == FrameCommand::kScissor && scissor.first != 0 && scissor.count != 0;
}

Box ScissorBox(const FrameCommand& scissor) {
  // The corner is packed into one word, x in the low 16 bits and y above them: 0x00200010 is x 16,
  // y 32. first and count are the width and height.
  const int x = static_cast<int>(scissor.value & 0xFFFF);
  const int y = static_cast<int>(scissor.value >> 16);
  return Box{x, y, x + static_cast<int>(scissor.first), y + static_cast<int>(scissor.count)};
}

}  // namespace

// Must be told of each texture before frames use it. A fresh serial sets it apart from an earlier
// texture of the same name, whose size, versions, opaque blocks and kept draws are dropped, so the
// first frame on it cannot be compared and is drawn whole.
void FrameDamage::Made(unsigned texture, bool target, int width, int height) {
  TextureInfo& info = mTextures[texture];
  info = TextureInfo{};
  info.serial = ++mSerials;
  info.target = target;
  info.width = width;
  info.height = height;
  mKept.erase(texture);
}

void FrameDamage::Destroyed(unsigned texture) {
  mTextures.erase(texture);
  mKept.erase(texture);
}

// Zero stands for the back buffer, or for no texture, and kNone for a name that was not announced
// or is destroyed.
uint32_t FrameDamage::SerialOf(uint32_t texture) const {
  if (texture == 0) return 0;
  const auto it = mTextures.find(texture);
  return it == mTextures.end() ? kNone : it->second.serial;
}

// Ends the open segment at command index at and starts the next one there. The end of the new one
// is provisional until another segment opens or Walk finishes.
void FrameDamage::OpenSegment(const FrameCommand& target, uint32_t at) {
  if (!mPlan.segments.empty()) mPlan.segments.back().end = at;
  Segment segment;
  segment.begin = at;
  segment.end = at;
  segment.target = target.value;
  segment.width = static_cast<int>(target.first);
  segment.height = static_cast<int>(target.count);
  segment.firstItem = static_cast<uint32_t>(mItems.size());
  mStates[kStartTarget] = target;
  // Copied after the target is set, so the segment holds the full state in force at its first
  // command and does not depend on the commands before it.
  segment.start = mStates;
  mPlan.segments.push_back(segment);
  // push_back may have moved the segments, so the pointer is taken anew each time.
  mSegment = &mPlan.segments.back();
}

// Hash of the states that affect how a quad looks, worked out again once a state command has
// marked it stale. Draws under the same states share one value.
uint64_t FrameDamage::StateHash() {
  if (!mStateChanged) return mStateHash;
  mStateChanged = false;
  uint64_t hash = 0x51ED270B27A1F0E5ull;
  const FrameCommand& texture = mStates[kStartTexture];
  // The serial is hashed instead of the name: a texture remade under an old name then makes its
  // quads count as changed.
  hash = MixWord(hash, texture.kind == kNone ? kNone : SerialOf(texture.value));
  for (int state : {kStartBlend, kStartFilter, kStartAddress, kStartShading}) hash = MixWord(hash, mStates[state].value);
  const FrameCommand& scissor = mStates[kStartScissor];
  const uint32_t on = ScissorOn(scissor) ? 1u : 0u;
  // With the scissor off its leftover numbers are hashed as zeros, so they cannot make equal draws
  // look different.
  const uint32_t clip[3] = {on ? scissor.value : 0u, on ? scissor.first : 0u, on ? scissor.count : 0u};
  hash = Mix(hash, clip, sizeof(clip));
  // The matrix goes in by its contents, since the same matrix may sit at another index in the next
  // frame.
  if (mProjection) hash = Mix(hash, mProjection, 16 * sizeof(float));
  mStateHash = hash;
  return hash;
}

// Appends one draw to the open segment. mPlan.boxes grows in step with mItems, so one index serves
// both.
void FrameDamage::AddItem(uint64_t hash, const Box& box) {
  Segment& segment = *mSegment;
  if (!segment.draws) {
    segment.draws = true;
    // Its version moves on before anything later in the frame samples it.
    if (segment.target != 0) {
      // A segment raises its target's version once, at its first draw: a target drawn in two
      // segments of a frame moves on by two. The back buffer has no entry here and no version.
      auto it = mTextures.find(segment.target);
      if (it != mTextures.end()) segment.version = ++it->second.version;
    }
  }
  Item item;
  item.hash = hash;
  // Cut to what can reach the target, so a change outside the target or the scissor marks nothing.
  Box clipped = Intersect(box, Box{0, 0, segment.width, segment.height});
  if (ScissorOn(mStates[kStartScissor])) clipped = Intersect(clipped, ScissorBox(mStates[kStartScissor]));
  item.shape.box = clipped;
  if (mSampled) {
    item.sampled = mStates[kStartTexture].value;
    // The version is noted at the time of the draw, because a later segment may draw into the same
    // texture again.
    item.version = mSampled->version;
  }
  mItems.push_back(item);
  mPlan.boxes.push_back(item.shape.box);
  ++segment.itemCount;
}

// Adds an item for each group of four vertices and finds out what else can be known of it: the
// pixels it surely fills, its slanted outline, and how texels map onto it.
void FrameDamage::AddQuads(const FrameRecord& frame, const FrameCommand& command) {
  const uint64_t state = StateHash();
  const std::size_t first = command.first;
  // Limits the count to the whole quads the vertex array holds: 48 vertices and a first of 20
  // leave room for 7. A first past the end leaves none.
  const std::size_t quads = std::min<std::size_t>(command.count, (frame.vertices.size() - std::min(first,
                                                                  frame.vertices.size())) / 4);
  const Segment& segment = *mSegment;
  const Box whole{0, 0, segment.width, segment.height};
  const float* m = mProjection;
  // An orthographic projection maps logical pixels onto target pixels by a
  // scale and an offset; anything else may touch the whole target.
  const bool affine = m && m[3] == 0.0f && m[7] == 0.0f && m[15] == 1.0f;
  const float w = static_cast<float>(segment.width) * 0.5f;
  const float h = static_cast<float>(segment.height) * 0.5f;
  // Clip space runs from -1 to 1: on a target 800 wide, 0 becomes (0 + 1) * 400 = 400. toY turns
  // the axis over because target rows count downwards.
  const auto toX = [&](const RenderVertex& v) { return (m[0] * v.x + m[4] * v.y + m[12] + 1.0f) * w; };
  const auto toY = [&](const RenderVertex& v) { return (1.0f - (m[1] * v.x + m[5] * v.y + m[13])) * h; };
  for (std::size_t q = 0; q < quads; ++q) {
    const RenderVertex* v = frame.vertices.data() + first + 4 * q;
    Box box = whole;
    if (affine) {
      float left = toX(v[0]), right = left, top = toY(v[0]), bottom = top;
      for (int i = 1; i < 4; ++i) {
        const float x = toX(v[i]), y = toY(v[i]);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
      // Corners that are not finite cannot be placed, so the quad is taken to touch the whole
      // target.
      if (!Span(left, right, box.left, box.right) || !Span(top, bottom, box.top, box.bottom)) box = whole;
    }
    // The hash covers the states and all four vertices, so a moved corner, another colour or other
    // texture coordinates make it a new draw to Compare.
    AddItem(Mix(state, v, 4 * sizeof(RenderVertex)), box);
    // Without that mapping the corners have no place in target pixels, so the item keeps its full
    // box and hides nothing.
    if (!affine) continue;
    // Upright on the target too: the projection neither turns nor shears.
    const bool upright = m[1] == 0.0f && m[4] == 0.0f && ((v[0].x == v[3].x && v[1].x == v[2].x && v[0].y == v[1].y && v[2].y == v[3].y) ||
                         (v[0].y == v[3].y && v[1].y == v[2].y && v[0].x == v[1].x && v[2].x == v[3].x));
    const bool colour = mStates[kStartShading].value == static_cast<uint32_t>(GraphicsDevice::Shading::Colour);
    const bool replaces =
        colour && mStates[kStartBlend].value == static_cast<uint32_t>(GraphicsDevice::Blend::Replace);
    // Blended where both the texel and the vertex are opaque, these write
    // the fragment's own colour whatever lay under it.
    const uint32_t blend = mStates[kStartBlend].value;
    // ANDing the four colours leaves 0xFF in the top byte just when all four alphas are 0xFF; a
    // single corner at 0x7F gives 0x7F and rules the quad out.
    const bool solidWhereOpaque =
        colour && !replaces && upright &&
        (blend == static_cast<uint32_t>(GraphicsDevice::Blend::Alpha) ||
         blend == static_cast<uint32_t>(GraphicsDevice::Blend::Layer) ||
         blend == static_cast<uint32_t>(GraphicsDevice::Blend::Premultiplied)) &&
        (v[0].diffuse & v[1].diffuse & v[2].diffuse & v[3].diffuse) >> 24 == 0xFFu;
    // Untextured, so opaque all over.
    const bool plain =
        solidWhereOpaque && mStates[kStartTexture].kind != kNone && mStates[kStartTexture].value == 0;
    // Such a quad hides what lies under it just where its texture is opaque, which ForCoveredCells
    // settles cell by cell.
    const TextureInfo* masked = solidWhereOpaque && !plain ? mMasked : nullptr;
    if (upright && (replaces || plain || masked)) {
      // The pixels whose centres it covers.
      float left = toX(v[0]), right = left, top = toY(v[0]), bottom = top;
      for (int i = 1; i < 4; ++i) {
        left = std::min(left, toX(v[i]));
        right = std::max(right, toX(v[i]));
        top = std::min(top, toY(v[i]));
        bottom = std::max(bottom, toY(v[i]));
      }
      // The pixels whose centres lie strictly inside: a centre on an edge
      // goes one way or the other by the rasterizer's fill rule, and one
      // nearer an edge than the snapping of corners may go either way.
      const auto first = [](float at) {
        // Pixel n has its centre at n + 0.5. An edge at 10.0 gives floor(9.516) + 1 = 10, but one
        // at 10.5 runs through the centre of pixel 10 and gives 11.
        return static_cast<int>(std::floor(std::clamp(at, -1e7f, 1e7f) + kSnap - 0.5f)) + 1;
      };
      // The exclusive end: an edge at 20.0 gives ceil(19.484) = 20, so pixel 19 is the last one
      // in. An edge at 20.5 also gives 20, as pixel 20's centre lies on it.
      const auto past = [](float at) { return static_cast<int>(std::ceil(std::clamp(at, -1e7f, 1e7f) - kSnap - 0.5f)); };
      if (std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom)) {
        Item& item = mItems.back();
        item.inner = Intersect(Box{first(left), first(top), past(right), past(bottom)}, item.shape.box);
        // A masked quad is not opaque as a whole, so it keeps its inner box and gets the masked
        // mark further down once its texels can be mapped.
        item.opaque = !masked && !item.inner.Empty();
      }
    }
    if (!upright) {
      // The corners are kept so that Gather can mark the cells along the outline instead of the
      // whole bounding box, and FindHidden can test cells against the two triangles.
      mItems.back().solidSlanted = replaces;
      Shape& shape = mItems.back().shape;
      shape.slanted = true;
      for (int i = 0; i < 4; ++i) {
        shape.x[i] = toX(v[i]);
        shape.y[i] = toY(v[i]);
      }
    }
    const TextureInfo* texels = mSampled ? mSampled : masked;
    // The mapping serves quads that sample a render target or may hide others through their
    // texture; the rest are done.
    if (!texels) continue;
    // Bottom-left, bottom-right, top-right, top-left: axis-aligned, with
    // texture coordinates inside the texture, a change of the sampled
    // target maps onto this quad by a scale and an offset, and so do the
    // opaque parts of a texture.
    const RenderVertex &bl = v[0], &br = v[1], &tr = v[2], &tl = v[3];
    const bool aligned = bl.x == tl.x && br.x == tr.x && bl.y == br.y && tl.y == tr.y && bl.u == tl.u &&
                         br.u == tr.u && bl.v == br.v && tl.v == tr.v && bl.u != br.u && bl.v != tl.v;
    // Beyond 0..1 the texture would repeat or clamp, and one scale and offset could no longer tell
    // where a texel lands. The small margin allows for rounded coordinates.
    const auto inside = [](float t) { return t >= -1e-4f && t <= 1.0f + 1e-4f; };
    if (!aligned || !inside(bl.u) || !inside(br.u) || !inside(bl.v) || !inside(tl.v)) continue;
    Item& item = mItems.back();
    const float texW = static_cast<float>(texels->width);
    const float texH = static_cast<float>(texels->height);
    // Target pixels for each texel. A quad from x 100 to 300 showing all of a texture 100 wide has
    // scale 200 / 100 = 2 and offset 100, so texel 50 lands at 200.
    item.scaleX = (toX(br) - toX(bl)) / ((br.u - bl.u) * texW);
    item.offsetX = toX(bl) - bl.u * texW * item.scaleX;
    // Negative when the texture is shown upside down, which is why later users sort both ends of a
    // mapped span.
    item.scaleY = (toY(bl) - toY(tl)) / ((bl.v - tl.v) * texH);
    item.offsetY = toY(tl) - tl.v * texH * item.scaleY;
    item.mapped = std::isfinite(item.scaleX) && std::isfinite(item.offsetX) && std::isfinite(item.scaleY) &&
                  std::isfinite(item.offsetY) && item.scaleX != 0.0f && item.scaleY != 0.0f;
    if (masked && item.mapped && !item.inner.Empty()) {
      item.masked = mStates[kStartTexture].value;
      // Any mode but Clamp may bring in texels from the opposite side at an edge, which CoversCell
      // has to rule out.
      item.wrap = mStates[kStartAddress].value != static_cast<uint32_t>(GraphicsDevice::Address::Clamp);
    }
  }
}

// Tells whether a masked quad fills a whole cell with opaque pixels, by mapping the cell back onto
// the texture and asking for all blocks it touches to be opaque. In doubt it says no, which costs
// drawing but not correctness.
bool FrameDamage::CoversCell(const Item& item, const TextureInfo& texels, int column, int row) {
  // The texels the cell's pixel centres sample, nearest or linearly (the
  // texel below and the one above the centre), with a sixteenth of a texel
  // to spare for the rasterizer's rounding.
  const auto span = [](int from, float offset, float scale, int size, bool wrap, int& low, int& high) {
    constexpr float kSpare = 1.0f / 16.0f;
    // Texel position of the first pixel centre: from 120 with offset 100 and scale 2 gives 20.5 /
    // 2 = 10.25, and low becomes floor(10.25 - 0.5 - 0.0625) = 9.
    const float a = (static_cast<float>(from) + 0.5f - offset) / scale;
    const float b = (static_cast<float>(from + kCell) - 0.5f - offset) / scale;
    // Huge or undefined positions are turned away before the casts to int below.
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 1e6f || std::fabs(b) > 1e6f) return false;
    low = static_cast<int>(std::floor(std::min(a, b) - 0.5f - kSpare));
    high = static_cast<int>(std::floor(std::max(a, b) + 0.5f + kSpare));
    // Past an edge a wrapping texture samples the other side.
    if (wrap && (low < 0 || high >= size)) return false;
    // A clamping texture repeats its edge texels outside, so those are the ones to look at.
    low = std::clamp(low, 0, size - 1);
    high = std::clamp(high, 0, size - 1);
    return true;
  };
  int left = 0, right = 0, top = 0, bottom = 0;
  if (!span(column * kCell, item.offsetX, item.scaleX, texels.width, item.wrap, left, right) ||
      !span(row * kCell, item.offsetY, item.scaleY, texels.height, item.wrap, top, bottom))
    return false;
  // Rounded up just as in Opacity; both must lay out the blocks alike for the index to fit.
  const int blocksWide = (texels.width + kTexelBlock - 1) / kTexelBlock;
  for (int y = top / kTexelBlock; y <= bottom / kTexelBlock; ++y)
    for (int x = left / kTexelBlock; x <= right / kTexelBlock; ++x)
      if (!texels.opaqueBlocks[static_cast<std::size_t>(y) * blocksWide + x]) return false;
  return true;
}

// Calls mark for the grid cells that lie entirely in the item's inner box and are filled there.
// Compare and FindHidden both use it, with covers of their own to fill in.
template <typename Mark>
void FrameDamage::ForCoveredCells(const Item& item, Mark mark) {
  const Box& inner = item.inner;
  // The first column rounds up and the end rounds down, so partly covered cells drop out: with
  // cells of 8, an inner box from 5 to 30 gives columns 1 and 2.
  const int firstColumn = (inner.left + kCell - 1) / kCell, lastColumn = inner.right / kCell;
  const int firstRow = (inner.top + kCell - 1) / kCell, lastRow = inner.bottom / kCell;
  if (item.opaque) {
    for (int row = firstRow; row < lastRow; ++row)
      for (int column = firstColumn; column < lastColumn; ++column) mark(column, row);
    return;
  }
  // A masked quad that did not change covers the cells it covered last
  // frame: its hash holds its corners, states and texture.
  const int32_t box[4] = {inner.left, inner.top, inner.right, inner.bottom};
  // The inner box joins the key because it depends on the target's size, which the item's hash
  // does not hold.
  Covered& covered = mCovered[Mix(item.hash, box, sizeof(box))];
  // The flag tells a list that was worked out and came out empty from one not yet worked out.
  if (!covered.known) {
    covered.known = true;
    const auto it = item.masked ? mTextures.find(item.masked) : mTextures.end();
    if (it != mTextures.end() && !it->second.opaqueBlocks.empty())
      for (int row = firstRow; row < lastRow; ++row)
        for (int column = firstColumn; column < lastColumn; ++column)
          if (CoversCell(item, it->second, column, row))
            covered.cells.push_back(static_cast<uint32_t>(column) | static_cast<uint32_t>(row) << 16);
  }
  // Work throws out entries that lack this mark when it next starts, so quads no longer drawn do
  // not pile up.
  covered.used = true;
  // The column sits in the low 16 bits and the row above: 0x00030005 is column 5, row 3.
  for (const uint32_t cell : covered.cells) mark(static_cast<int>(cell & 0xFFFF), static_cast<int>(cell >> 16));
}

// Records which blocks of a texture are opaque throughout, from its RGBA texels in rows without
// padding. Call it after Made, whose reset would wipe the marks. Render targets are passed over,
// as drawing changes their texels.
void FrameDamage::Opacity(unsigned texture, const uint8_t* rgba) {
  const auto it = mTextures.find(texture);
  if (!rgba || it == mTextures.end() || it->second.target) return;
  TextureInfo& info = it->second;
  const int blocksWide = (info.width + kTexelBlock - 1) / kTexelBlock;
  const int blocksHigh = (info.height + kTexelBlock - 1) / kTexelBlock;
  // Blocks start out opaque and a single texel with alpha below 255 clears its block. Blocks at
  // the right and bottom edge may be partial and are judged by the texels they have.
  std::vector<uint8_t> blocks(static_cast<std::size_t>(blocksWide) * blocksHigh, 1);
  for (int y = 0; y < info.height; ++y) {
    const uint8_t* row = rgba + static_cast<std::size_t>(y) * info.width * 4;
    uint8_t* marks = blocks.data() + static_cast<std::size_t>(y / kTexelBlock) * blocksWide;
    for (int x = 0; x < info.width; ++x)
      if (row[x * 4 + 3] != 0xFF) marks[x / kTexelBlock] = 0;
  }
  // Stored just when some block is opaque, since Walk takes an empty list to mean that the texture
  // hides nothing.
  if (std::find(blocks.begin(), blocks.end(), 1) != blocks.end()) info.opaqueBlocks = std::move(blocks);
}

// Two vertices make an item. Lines get a box but no inner box, so they can be changed or hidden
// and do not hide anything themselves.
void FrameDamage::AddLines(const FrameRecord& frame, const FrameCommand& command) {
  const uint64_t state = StateHash();
  const std::size_t first = command.first;
  const std::size_t lines = std::min<std::size_t>(command.count, (frame.vertices.size() - std::min(first,
                                                                  frame.vertices.size())) / 2);
  const Segment& segment = *mSegment;
  const float* m = mProjection;
  const bool affine = m && m[3] == 0.0f && m[7] == 0.0f && m[15] == 1.0f;
  const float w = static_cast<float>(segment.width) * 0.5f;
  const float h = static_cast<float>(segment.height) * 0.5f;
  for (std::size_t l = 0; l < lines; ++l) {
    const RenderVertex* v = frame.vertices.data() + first + 2 * l;
    Box box{0, 0, segment.width, segment.height};
    if (affine) {
      const float x0 = (m[0] * v[0].x + m[4] * v[0].y + m[12] + 1.0f) * w;
      const float x1 = (m[0] * v[1].x + m[4] * v[1].y + m[12] + 1.0f) * w;
      const float y0 = (1.0f - (m[1] * v[0].x + m[5] * v[0].y + m[13])) * h;
      const float y1 = (1.0f - (m[1] * v[1].x + m[5] * v[1].y + m[13])) * h;
      Box span;
      // A line lights the pixels it passes next to, not only those inside
      // the box of its ends.
      if (Span(x0, x1, span.left, span.right) && Span(y0, y1, span.top, span.bottom))
        box = Box{span.left - 1, span.top - 1, span.right + 1, span.bottom + 1};
    }
    // The state hash is altered so that a line is not matched with another kind of draw under the
    // same states.
    AddItem(Mix(state ^ 0x4C494E45ull, v, 2 * sizeof(RenderVertex)), box);
  }
}

// Replays the commands without drawing, tracking the state as it goes, and fills mItems and a
// fresh plan. It raises the versions of the targets drawn into, so a second walk over the same
// frame would count those draws twice.
void FrameDamage::Walk(const FrameRecord& frame) {
  mPlan.segments.clear();
  mPlan.rects.clear();
  mPlan.rectFirstItem.clear();
  mPlan.boxes.clear();
  mPlan.backBufferWhole = false;
  mPlan.backBufferRects.clear();
  // Holds, for each clear, quad or line command, the index of its first item; other commands keep
  // 0.
  mPlan.commandItem.assign(frame.commands.size(), 0);
  mItems.clear();
  for (FrameCommand& state : mStates) state = FrameCommand{kNone, 0, 0, 0};
  mProjection = nullptr;
  mSampled = nullptr;
  mMasked = nullptr;
  mStateChanged = true;
  mSegment = nullptr;
  // Commands before the first target go with the back buffer, as GL does.
  OpenSegment(FrameCommand{FrameCommand::kTarget, 0, 0, 0}, 0);
  for (uint32_t i = 0; i < frame.commands.size(); ++i) {
    const FrameCommand& command = frame.commands[i];
    switch (command.kind) {
      case FrameCommand::kFixedStates:
        mStates[kStartScissor] = FrameCommand{FrameCommand::kScissor, 0, 0, 0};
        mStateChanged = true;
        break;
      case FrameCommand::kTexture: {
        mStates[kStartTexture] = command;
        const auto it = mTextures.find(command.value);
        // mSampled is set for a render target and mMasked for a texture with opaque blocks.
        // Opacity skips targets, so the two are not set together.
        mSampled = it != mTextures.end() && it->second.target ? &it->second : nullptr;
        mMasked = it != mTextures.end() && !it->second.opaqueBlocks.empty() ? &it->second : nullptr;
        mStateChanged = true;
        break;
      }
      case FrameCommand::kBlend: mStates[kStartBlend] = command; mStateChanged = true; break;
      case FrameCommand::kFilter: mStates[kStartFilter] = command; mStateChanged = true; break;
      case FrameCommand::kAddress: mStates[kStartAddress] = command; mStateChanged = true; break;
      case FrameCommand::kShading: mStates[kStartShading] = command; mStateChanged = true; break;
      case FrameCommand::kScissor: mStates[kStartScissor] = command; mStateChanged = true; break;
      case FrameCommand::kProjection:
        mStates[kStartProjection] = command;
        // A matrix that would run past the array counts as none, and the draws under it are then
        // taken to touch the whole target.
        mProjection = command.first + 16 <= frame.matrices.size() ? frame.matrices.data() + command.first : nullptr;
        mStateChanged = true;
        break;
      case FrameCommand::kTarget:
        // Setting the target already in use, at the same size, goes on with the open segment, so
        // repeated commands do not split it.
        if (command.value != mSegment->target || static_cast<int>(command.first) != mSegment->width ||
            static_cast<int>(command.count) != mSegment->height) {
          OpenSegment(command, i);
        } else {
          mStates[kStartTarget] = command;
        }
        break;
      case FrameCommand::kClear: {
        mPlan.commandItem[i] = static_cast<uint32_t>(mItems.size());
        const FrameCommand& scissor = mStates[kStartScissor];
        Box box{0, 0, mSegment->width, mSegment->height};
        // A clear obeys the scissor, so one under a small scissor does not define the whole
        // target; IsBase relies on this box.
        if (ScissorOn(scissor)) box = Intersect(box, ScissorBox(scissor));
        // Hashed by colour and box alone, because blending or a bound texture has no effect on a
        // clear and must not make it look changed.
        const uint32_t words[5] = {command.value, static_cast<uint32_t>(box.left), static_cast<uint32_t>(box.top),
                                   static_cast<uint32_t>(box.right), static_cast<uint32_t>(box.bottom)};
        AddItem(Mix(0xC1EA2C1EA2ull, words, sizeof(words)), box);
        // A clear samples nothing.
        mItems.back().sampled = 0;
        break;
      }
      case FrameCommand::kQuads:
        mPlan.commandItem[i] = static_cast<uint32_t>(mItems.size());
        AddQuads(frame, command);
        break;
      case FrameCommand::kLines: {
        mPlan.commandItem[i] = static_cast<uint32_t>(mItems.size());
        const TextureInfo* sampled = mSampled;
        // Lines are drawn untextured whatever is bound.
        mSampled = nullptr;
        AddLines(frame, command);
        mSampled = sampled;
        break;
      }
      default: break;
    }
  }
  mPlan.segments.back().end = static_cast<uint32_t>(frame.commands.size());
}

// Notes what one version step altered. The slots form a ring, so the newest entry replaces the
// oldest, and a reader too far behind finds its step gone.
void FrameDamage::RecordChange(TextureInfo& info, uint32_t to, bool whole, const Box* rects, std::size_t count) {
  TextureInfo::Change& change = info.changes[info.nextChange];
  info.nextChange = (info.nextChange + 1) % info.changes.size();
  change.from = to - 1;
  change.to = to;
  change.whole = whole;
  change.rects.assign(rects, rects + count);
}

// For a quad that itself stayed the same while the target it samples was redrawn, adds the parts
// of the quad where the new texels show. Where the changes cannot be followed, it adds the quad's
// full shape.
void FrameDamage::AddSampledChange(const Item& item, uint32_t fromVersion, std::vector<Shape>& shapes) {
  const auto it = mTextures.find(item.sampled);
  if (it == mTextures.end() || !item.mapped) {
    shapes.push_back(item.shape);
    return;
  }
  const TextureInfo& info = it->second;
  // Follows the target's changes from the version the last frame saw to
  // the one this frame sees, mapping each changed rectangle onto the quad.
  uint32_t version = fromVersion;
  for (std::size_t step = 0; step < info.changes.size() && version != item.version; ++step) {
    // A slot whose from equals its to is passed over, as RecordChange writes to as from + 1.
    const TextureInfo::Change* change = nullptr;
    for (const TextureInfo::Change& c : info.changes)
      if (c.from == version && c.to != c.from) change = &c;
    // The step has left the ring, or its change is not known in detail.
    if (!change || change->whole) {
      shapes.push_back(item.shape);
      return;
    }
    for (const Box& r : change->rects) {
      // A filtered sample reaches a texel beyond the changed ones.
      const float x0 = static_cast<float>(r.left - 1) * item.scaleX + item.offsetX;
      const float x1 = static_cast<float>(r.right + 1) * item.scaleX + item.offsetX;
      const float y0 = static_cast<float>(r.top - 1) * item.scaleY + item.offsetY;
      const float y1 = static_cast<float>(r.bottom + 1) * item.scaleY + item.offsetY;
      Box mapped;
      if (!Span(x0, x1, mapped.left, mapped.right) || !Span(y0, y1, mapped.top, mapped.bottom)) {
        shapes.push_back(item.shape);
        return;
      }
      // With scale 2 and offset 100, changed texels 10 to 20 were widened to 9..21 and map to
      // 118..142; one more pixel each way makes 117..143, cut to the quad's box.
      mapped = Intersect(Box{mapped.left - 1, mapped.top - 1, mapped.right + 1, mapped.bottom + 1}, item.shape.box);
      if (!mapped.Empty()) shapes.push_back(Shape{mapped});
    }
    version = change->to;
  }
  // The ring ran out before the version this frame sees, so the whole quad counts as changed.
  if (version != item.version) shapes.push_back(item.shape);
}

// Collects the shapes in which a segment differs from the kept frame: draws that are new, draws
// that are gone, and unchanged quads whose sampled target changed. Returns false when the frames
// differ by more than kMostEdits, and the caller then treats everything as changed.
bool FrameDamage::Compare(const Segment& segment, const Kept& kept, std::vector<Shape>& shapes) {
  const Item* now = mItems.data() + segment.firstItem;
  const std::size_t count = segment.itemCount;
  mHashesA.resize(kept.items.size());
  for (std::size_t i = 0; i < kept.items.size(); ++i) mHashesA[i] = kept.items[i].hash;
  mHashesB.resize(count);
  for (std::size_t i = 0; i < count; ++i) mHashesB[i] = now[i].hash;
  if (!Match(mHashesA.data(), mHashesA.size(), mHashesB.data(), count, kMostEdits, mMatch, mScratch)) return false;
  // Per cell, the last unchanged opaque draw over all of it: a change
  // under it does not show.
  const int columns = (segment.width + kCell - 1) / kCell;
  const int rows = (segment.height + kCell - 1) / kCell;
  const std::size_t cells = static_cast<std::size_t>(columns) * rows;
  // The first half holds the covering draw's place in this frame and the second its place in the
  // kept one, because new shapes are ordered by the one list and vanished shapes by the other.
  mCovers.assign(2 * cells, -1);
  for (std::size_t i = 0; i < count; ++i) {
    // A draw without a match hides things in one of the two frames but not in both, so it cannot
    // serve as a cover.
    if (mMatch[i] < 0 || !(now[i].opaque || now[i].masked)) continue;
    ForCoveredCells(now[i], [&](int column, int row) {
      const std::size_t cell = static_cast<std::size_t>(row) * columns + column;
      // Items come in drawing order, so the last write leaves the topmost cover. Match keeps the
      // order, so the same holds for the kept places.
      mCovers[cell] = static_cast<int32_t>(i);
      mCovers[cells + cell] = mMatch[i];
    });
  }
  const auto add = [&shapes](const Shape& shape, std::size_t order, uint8_t list) {
    shapes.push_back(shape);
    shapes.back().order = static_cast<int32_t>(order);
    shapes.back().list = list;
  };
  // mScratch is free again: it marks the kept items that found a match.
  mScratch.assign(kept.items.size(), 0);
  for (std::size_t i = 0; i < count; ++i) {
    const int32_t match = mMatch[i];
    if (match < 0) {
      add(now[i].shape, i, 0);
      continue;
    }
    mScratch[static_cast<std::size_t>(match)] = 1;
    const Item& before = kept.items[static_cast<std::size_t>(match)];
    // Equal hashes mean the same quad and texture, but the texels may be newer than those the kept
    // frame showed.
    if (now[i].sampled && before.version != now[i].version) {
      const std::size_t first = shapes.size();
      AddSampledChange(now[i], before.version, shapes);
      // The shapes just added take the quad's own place, so that covers drawn after it hide them.
      for (std::size_t k = first; k < shapes.size(); ++k) shapes[k].order = static_cast<int32_t>(i);
    }
  }
  // A draw that vanished uncovers what was under it, so its old shape has to be redrawn too.
  for (std::size_t i = 0; i < kept.items.size(); ++i)
    if (!mScratch[i]) add(kept.items[i].shape, i, 1);
  return true;
}

namespace {

// True when the point lies inside triangle a, b, c by more than kSnap.
bool InsideTriangle(const float* x, const float* y, int a, int b, int c, double px, double py) {
  // Twice the triangle's signed area. Its sign gives the winding, so both directions work, and a
  // flat triangle has no inside.
  const double area = (static_cast<double>(x[b]) - x[a]) * (static_cast<double>(y[c]) - y[a]) -
                      (static_cast<double>(y[b]) - y[a]) * (static_cast<double>(x[c]) - x[a]);
  if (!std::isfinite(area) || area == 0.0) return false;
  const int corners[3][2] = {{a, b}, {b, c}, {c, a}};
  for (const auto& edge : corners) {
    const double ex = static_cast<double>(x[edge[1]]) - x[edge[0]];
    const double ey = static_cast<double>(y[edge[1]]) - y[edge[0]];
    const double side = ex * (py - y[edge[0]]) - ey * (px - x[edge[0]]);
    // Signed distance from the edge, on the inside when of the area's sign.
    const double inside = (area > 0.0 ? side : -side) / std::sqrt(ex * ex + ey * ey);
    // Written as a negation so that a distance that is not a number fails as well. For corners
    // (0,0), (10,0), (0,10) the point (2,2) lies 2 pixels inside the first edge and passes.
    if (!(inside > kSnap)) return false;
  }
  return true;
}

}  // namespace

// Finds, for the rectangles just added to the plan, the first item that still has to be drawn in
// each. Items below a cover that fills the whole rectangle can be left out of its replay.
void FrameDamage::FindHidden(const Segment& segment) {
  const std::size_t firstRect = mPlan.rectFirstItem.size();
  // Starts each new rectangle at the segment's first item, which draws everything and holds
  // whenever no cover is found.
  mPlan.rectFirstItem.resize(mPlan.rects.size(), segment.firstItem);
  const int columns = (segment.width + kCell - 1) / kCell;
  const int rows = (segment.height + kCell - 1) / kCell;
  mOpaqueOver.assign(static_cast<std::size_t>(columns) * rows, -1);
  bool any = false;
  const Item* items = mItems.data() + segment.firstItem;
  for (uint32_t i = 0; i < segment.itemCount; ++i) {
    const Item& item = items[i];
    if (item.opaque || item.masked) {
      ForCoveredCells(item, [&](int column, int row) {
        // Later items overwrite earlier ones, so a cell ends up with its topmost cover, or -1 for
        // none.
        mOpaqueOver[static_cast<std::size_t>(row) * columns + column] = static_cast<int32_t>(i);
        any = true;
      });
    } else if (item.solidSlanted) {
      // Cells inside the box, each wholly inside one triangle: its corner
      // pixels' centres inside it.
      const Box& box = item.shape.box;
      for (int row = (box.top + kCell - 1) / kCell; row < box.bottom / kCell; ++row) {
        for (int column = (box.left + kCell - 1) / kCell; column < box.right / kCell; ++column) {
          // Centres of the cell's outermost pixels. A triangle is convex, so if it holds the four
          // corner centres it holds the ones between them.
          const double left = column * kCell + 0.5, right = (column + 1) * kCell - 0.5;
          const double top = row * kCell + 0.5, bottom = (row + 1) * kCell - 0.5;
          bool covered = false;
          for (const auto& triangle : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{2, 3, 0}}) {
            covered = true;
            for (const double px : {left, right})
              for (const double py : {top, bottom})
                covered = covered && InsideTriangle(item.shape.x, item.shape.y, triangle[0], triangle[1],
                                                    triangle[2], px, py);
            if (covered) break;
          }
          if (!covered) continue;
          mOpaqueOver[static_cast<std::size_t>(row) * columns + column] = static_cast<int32_t>(i);
          any = true;
        }
      }
    }
  }
  if (!any) return;
  for (std::size_t r = firstRect; r < mPlan.rects.size(); ++r) {
    const Box& rect = mPlan.rects[r];
    // The lowest cover among the cells decides: with topmost covers 7, 4 and 9 the replay starts
    // at item 4, since nothing before it shows in any of the three. A cell without a cover brings
    // this to -1 and leaves the start alone.
    int32_t lowest = std::numeric_limits<int32_t>::max();
    for (int row = rect.top / kCell; row <= (rect.bottom - 1) / kCell && lowest > 0; ++row)
      for (int column = rect.left / kCell; column <= (rect.right - 1) / kCell && lowest > 0; ++column)
        lowest = std::min(lowest, mOpaqueOver[static_cast<std::size_t>(row) * columns + column]);
    if (lowest > 0 && lowest != std::numeric_limits<int32_t>::max())
      mPlan.rectFirstItem[r] = segment.firstItem + static_cast<uint32_t>(lowest);
  }
}

// Stores the segment's draws for the next comparison. Without a base the target's pixels do not
// follow from this list alone, so the entry is marked invalid and emptied.
void FrameDamage::Keep(const Segment& segment, bool base) {
  Kept& kept = mKept[segment.target];
  kept.valid = base;
  if (!base) {
    kept.items.clear();
    return;
  }
  kept.serial = SerialOf(segment.target);
  kept.width = segment.width;
  kept.height = segment.height;
  kept.items.assign(mItems.begin() + segment.firstItem, mItems.begin() + segment.firstItem + segment.itemCount);
}

// Counts, for each segment that draws, the drawing segments on the same target, itself included:
// targets A, B, A give 2, 1, 2.
void FrameDamage::CountSegments() {
  const auto& segments = mPlan.segments;
  mSegmentsOf.assign(segments.size(), 0);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (!segments[i].draws) continue;
    for (std::size_t j = 0; j < segments.size(); ++j)
      if (segments[j].draws && segments[j].target == segments[i].target) ++mSegmentsOf[i];
  }
}

// True when the segment alone settles the target's pixels. With a second segment on the target, or
// a start on older contents, equal draws would not prove equal pixels.
bool FrameDamage::IsBase(const FrameRecord& frame, std::size_t index) const {
  const Segment& segment = mPlan.segments[index];
  if (mSegmentsOf[index] != 1) return false;
  // It defines every pixel of its target when it opens with a clear of the
  // whole of it.
  for (uint32_t c = segment.begin; c < segment.end; ++c) {
    const uint32_t kind = frame.commands[c].kind;
    if (kind == FrameCommand::kClear || kind == FrameCommand::kQuads || kind == FrameCommand::kLines) {
      const Box& box = mItems[segment.firstItem].shape.box;
      return kind == FrameCommand::kClear && box.left == 0 && box.top == 0 && box.right == segment.width &&
             box.bottom == segment.height;
    }
  }
  return false;
}

// The kept draws can stand for the target's contents just when they formed a base and the texture
// was neither remade nor resized since. kept is set even when the answer is false.
bool FrameDamage::Comparable(const Segment& segment, bool base, const Kept*& kept) const {
  kept = nullptr;
  if (auto it = mKept.find(segment.target); it != mKept.end()) kept = &it->second;
  return base && kept && kept->valid && kept->serial == SerialOf(segment.target) &&
         kept->width == segment.width && kept->height == segment.height;
}

// Plans a frame that draws its textures whole and leaves the window alone. It still compares them
// with the kept frames, so that quads sampling these targets later need redraw no more than what
// changed.
const FrameDamage::Plan& FrameDamage::WorkAside(const FrameRecord& frame) {
  Walk(frame);
  CountSegments();
  auto& segments = mPlan.segments;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    Segment& segment = segments[i];
    if (!segment.draws) continue;
    segment.whole = true;
    segment.firstRect = static_cast<uint32_t>(mPlan.rects.size());
    segment.rectCount = 0;
    // The window's back buffer is not drawn: what is known of it stays.
    if (segment.target == 0) continue;
    const bool base = IsBase(frame, i);
    const Kept* kept = nullptr;
    mShapes.clear();
    // Drawn whole, but what changed of its pixels is what the frames after
    // it that sample it need.
    const bool known = Comparable(segment, base, kept) && Compare(segment, *kept, mShapes);
    // mRects is filled only in the known case; otherwise the change below is recorded as whole,
    // with a count of 0.
    if (known) Gather(mShapes, segment.width, segment.height, kMostRects, mRects, mGrid, mCovers.data());
    if (auto it = mTextures.find(segment.target); it != mTextures.end())
      RecordChange(it->second, segment.version, !known, mRects.data(), known ? mRects.size() : 0);
    Keep(segment, base);
  }
  return mPlan;
}

// Plans a frame for drawing. backBufferAge tells how many presents ago the back buffer's picture
// was made, 1 being the last frame, and below 1 it cannot be used; whole forces full redraws.
// Segments are handled in order, so a target's change is recorded before a later segment that
// samples it is compared.
const FrameDamage::Plan& FrameDamage::Work(const FrameRecord& frame, int backBufferAge, bool whole) {
  // What the last frame's masked quads covered, kept for those still drawn.
  for (auto it = mCovered.begin(); it != mCovered.end();)
    it = std::exchange(it->second.used, false) ? std::next(it) : mCovered.erase(it);
  Walk(frame);
  CountSegments();
  auto& segments = mPlan.segments;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    Segment& segment = segments[i];
    if (!segment.draws) continue;
    const Box all{0, 0, segment.width, segment.height};
    const bool base = IsBase(frame, i);
    const Kept* kept = nullptr;
    const bool comparable = Comparable(segment, base, kept);
    const bool backBuffer = segment.target == 0;
    // A back buffer's picture of several presents ago lacks the changes of
    // every frame since: known when each of them compared with the frame
    // before it.
    bool older = true;
    if (backBuffer) {
      older = backBufferAge >= 1 && backBufferAge <= kMostAge;
      // For an age of 3, entries 0 and 1, the changes of the last two frames, must both be known
      // in detail.
      for (int age = 2; older && age <= backBufferAge; ++age) older = !mBackBuffer[age - 2].whole;
    }
    // A back buffer's frame is compared even when it is drawn whole: the
    // frames after it may draw over an older picture and need its changes.
    // A buffer whose picture is lost says nothing of the buffers to come.
    const bool compare = comparable && (backBuffer ? backBufferAge >= 1 : !whole);
    mShapes.clear();
    const bool known = compare && Compare(segment, *kept, mShapes);
    bool partial = known && !whole && older;
    if (backBuffer && known) {
      // Gathered before older changes are mixed in, since what is stored for coming frames must be
      // this frame's change alone. At age 1 the same rectangles serve for drawing.
      Gather(mShapes, segment.width, segment.height, kMostRects, mRects, mGrid, mCovers.data());
      mFrameChangeRects.insert(mFrameChangeRects.end(), mRects.begin(), mRects.end());
    }
    mFrameChangeWhole = mFrameChangeWhole || (backBuffer && !known);
    if (partial && backBuffer && backBufferAge >= 2) {
      // A picture of age 2 lacks the last frame's change besides this one's, so the stored
      // rectangles of the frames between join the shapes.
      for (int age = 2; age <= backBufferAge; ++age)
        for (const Box& rect : mBackBuffer[age - 2].rects) mShapes.push_back(Shape{rect});
      Gather(mShapes, segment.width, segment.height, kMostRects, mRects, mGrid, mCovers.data());
    } else if (partial && !backBuffer) {
      Gather(mShapes, segment.width, segment.height, kMostRects, mRects, mGrid, mCovers.data());
    }
    if (partial) {
      long area = 0;
      for (const Box& rect : mRects) area += rect.Area();
      // Beyond this share of the target, replaying draws into many rectangles is given up for one
      // full redraw.
      partial = static_cast<double>(area) <= kMostShare * static_cast<double>(all.Area());
    }
    segment.whole = !partial;
    mWholePixels += static_cast<uint64_t>(all.Area());
    if (partial) {
      for (const Box& rect : mRects) mDrawnPixels += static_cast<uint64_t>(rect.Area());
    } else {
      mDrawnPixels += static_cast<uint64_t>(all.Area());
    }
    segment.firstRect = static_cast<uint32_t>(mPlan.rects.size());
    segment.rectCount = partial ? static_cast<uint32_t>(mRects.size()) : 0u;
    if (partial) {
      mPlan.rects.insert(mPlan.rects.end(), mRects.begin(), mRects.end());
      // Has to follow the insertion at once, as it takes the rectangles without a first item yet
      // to be this segment's.
      FindHidden(segment);
    }
    if (segment.target != 0) {
      if (auto it = mTextures.find(segment.target); it != mTextures.end()) {
        const Box* rects = mPlan.rects.data() + segment.firstRect;
        // Recorded under the version Walk gave the segment, where AddSampledChange looks for it.
        RecordChange(it->second, segment.version, segment.whole, rects, segment.rectCount);
      }
    } else {
      mPlan.backBufferWhole = mPlan.backBufferWhole || segment.whole;
      mPlan.backBufferRects.insert(mPlan.backBufferRects.end(), mPlan.rects.begin() + segment.firstRect,
                                   mPlan.rects.begin() + segment.firstRect + segment.rectCount);
    }
    Keep(segment, base);
  }
  // Whatever the frame drew into the back buffer before it was planned
  // changed it anywhere.
  mPlan.backBufferWhole = mPlan.backBufferWhole || mBackBufferDrawnEarly;
  mFrameChangeWhole = mFrameChangeWhole || mBackBufferDrawnEarly;
  mBackBufferDrawnEarly = false;
  // Kept is what the frame changed of the picture, not what it drew: a
  // frame drawn whole over a lost picture may have changed little.
  std::rotate(mBackBuffer.rbegin(), mBackBuffer.rbegin() + 1, mBackBuffer.rend());
  // The rotation brought the oldest entry to slot 0, which is overwritten here. The swap also
  // hands its old storage back for the next frame's list.
  mBackBuffer[0].whole = mFrameChangeWhole;
  mBackBuffer[0].rects.swap(mFrameChangeRects);
  mFrameChangeWhole = false;
  mFrameChangeRects.clear();
  return mPlan;
}

// Accounts for a frame drawn without a plan: its targets count as changed all over and their kept
// draws are dropped. With backBufferAside the window was not drawn, so what is kept of it stays
// valid.
void FrameDamage::Unplanned(const FrameRecord& frame, bool backBufferAside) {
  // The last plan stays readable.
  std::swap(mPlan, mUnplanned);
  Walk(frame);
  for (const Segment& segment : mPlan.segments) {
    if (!segment.draws) continue;
    if (segment.target != 0) {
      if (auto it = mTextures.find(segment.target); it != mTextures.end())
        RecordChange(it->second, segment.version, true, nullptr, 0);
    } else if (backBufferAside) {
      continue;
    } else {
      // Remembered until the next Work, which then treats the back buffer as changed everywhere.
      mBackBufferDrawnEarly = true;
    }
    Keep(segment, false);
  }
  std::swap(mPlan, mUnplanned);
}

// Pairs equal hashes of two lists without crossing, writing for each place in b its place in a, or
// -1. Lists 1 2 3 4 and 1 9 3 4 give 0, -1, 2, 3 at two edits, one removal and one insertion.
// False means more than mostEdits would be needed.
bool FrameDamage::Match(const uint64_t* a, std::size_t n, const uint64_t* b, std::size_t m, std::size_t mostEdits,
                        std::vector<int32_t>& matchOfB, std::vector<int32_t>& scratch) {
  matchOfB.assign(m, -1);
  std::size_t head = 0;
  while (head < n && head < m && a[head] == b[head]) {
    matchOfB[head] = static_cast<int32_t>(head);
    ++head;
  }
  std::size_t tail = 0;
  // Bounded by what the head left over, so no element is paired from both ends.
  while (tail < n - head && tail < m - head && a[n - 1 - tail] == b[m - 1 - tail]) {
    matchOfB[m - 1 - tail] = static_cast<int32_t>(n - 1 - tail);
    ++tail;
  }
  const long N = static_cast<long>(n - head - tail);
  const long M = static_cast<long>(m - head - tail);
  // One side is used up, so what remains of the other is purely added or removed and needs no
  // search.
  if (N == 0 || M == 0) return static_cast<std::size_t>(N + M) <= mostEdits;
  a += head;
  b += head;
  // Myers' greedy walk: for each number of edits d, the furthest point
  // reached on each diagonal k = x - y, kept per d to walk back.
  const long most = std::min<long>(N + M, static_cast<long>(mostEdits));
  std::vector<int32_t>& trace = scratch;
  trace.clear();
  static thread_local std::vector<long> v;
  // Diagonals run from -most to most and their neighbours are read too, so 2 * most + 3 slots
  // shifted by most + 1 keep all indices in range.
  v.assign(static_cast<std::size_t>(2 * most + 3), 0);
  const long offset = most + 1;
  long found = -1;
  for (long d = 0; d <= most && found < 0; ++d) {
    for (long k = -d; k <= d; k += 2) {
      // Either steps down from diagonal k + 1, skipping an element of b, or right from k - 1,
      // skipping one of a, whichever has got further along a.
      long x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                               : v[offset + k - 1] + 1;
      long y = x - k;
      while (x < N && y < M && a[x] == b[y]) {
        ++x;
        ++y;
      }
      v[offset + k] = x;
      if (x >= N && y >= M) {
        found = d;
        break;
      }
    }
    // Stores the whole row of 2d + 1 diagonals, so the rows before row d hold d * d entries in
    // all. The entry for d 2 and k -1 is therefore 4 - 1 + 2 = 5.
    for (long k = -d; k <= d; ++k) trace.push_back(static_cast<int32_t>(v[offset + k]));
  }
  if (found < 0) return false;
  // Back from the end: each step's diagonal run is a run of matches.
  const auto at = [&trace](long d, long k) { return static_cast<long>(trace[static_cast<std::size_t>(d * d + k + d)]); };
  long x = N, y = M;
  for (long d = found; d >= 0; --d) {
    const long k = x - y;
    long startX = 0, startY = 0;
    if (d > 0) {
      // Repeats the choice of the forward walk from the stored row, which leads back along the
      // same path.
      const bool down = k == -d || (k != d && at(d - 1, k - 1) < at(d - 1, k + 1));
      const long previousK = down ? k + 1 : k - 1;
      const long previousX = at(d - 1, previousK);
      const long previousY = previousX - previousK;
      startX = down ? previousX : previousX + 1;
      startY = down ? previousY + 1 : previousY;
      while (x > startX && y > startY) {
        --x;
        --y;
        matchOfB[head + static_cast<std::size_t>(y)] = static_cast<int32_t>(head + static_cast<std::size_t>(x));
      }
      x = previousX;
      y = previousY;
    } else {
      while (x > 0 && y > 0) {
        --x;
        --y;
        matchOfB[head + static_cast<std::size_t>(y)] = static_cast<int32_t>(head + static_cast<std::size_t>(x));
      }
    }
  }
  return true;
}

namespace {

// The columns of cells a slanted quad crosses between rows top and bottom
// (pixels), half a pixel wider all round for rounding; false for none. Its
// diagonals count as edges: the two triangles it is drawn as reach past
// its outline where it is concave or crossed.
bool SlantedSpan(const FrameDamage::Shape& shape, int top, int bottom, int cell, int& first, int& last) {
  const float low = static_cast<float>(top) - 0.5f;
  const float high = static_cast<float>(bottom) + 0.5f;
  float left = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
  // Pairs of corners: the four sides, then the two diagonals.
  constexpr int kEdges[6][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}};
  for (const auto& edge : kEdges) {
    const float ax = shape.x[edge[0]], ay = shape.y[edge[0]];
    const float bx = shape.x[edge[1]], by = shape.y[edge[1]];
    // The part of the edge inside the band.
    const float y0 = std::max(std::min(ay, by), low);
    const float y1 = std::min(std::max(ay, by), high);
    if (y0 > y1) continue;
    // A level edge lies in the band with its full width, and the division below would be by zero.
    if (ay == by) {
      left = std::min({left, ax, bx});
      right = std::max({right, ax, bx});
      continue;
    }
    for (const float y : {y0, y1}) {
      // Where the edge crosses the band's limit: from (0,0) to (40,80) at y 15.5, x is 40 * 15.5 /
      // 80 = 7.75.
      const float x = ax + (bx - ax) * (y - ay) / (by - ay);
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  if (left > right || !std::isfinite(left) || !std::isfinite(right)) return false;
  first = static_cast<int>(std::floor((left - 0.5f) / static_cast<float>(cell)));
  last = static_cast<int>(std::floor((right + 0.5f) / static_cast<float>(cell)));
  return true;
}

// Covers the marked cells of a grid with rectangles: runs of marked cells
// along each row, a run below one of the same columns making that
// rectangle taller.
void CoverCells(const std::vector<uint8_t>& grid, int columns, int rows, int cell, int width, int height,
                std::vector<Box>& out) {
  out.clear();
  std::size_t open = 0;  // out[open..] may still grow downwards
  for (int row = 0; row < rows; ++row) {
    const std::size_t rowStart = out.size();
    for (int column = 0; column < columns;) {
      if (!grid[static_cast<std::size_t>(row) * columns + column]) {
        ++column;
        continue;
      }
      const int from = column;
      while (column < columns && grid[static_cast<std::size_t>(row) * columns + column]) ++column;
      const Box run{from * cell, row * cell, column * cell, (row + 1) * cell};
      bool grown = false;
      for (std::size_t i = open; i < rowStart; ++i) {
        // The columns must agree exactly and the rectangle must end where this row starts; a wider
        // or narrower run begins one of its own.
        if (out[i].left == run.left && out[i].right == run.right && out[i].bottom == run.top) {
          out[i].bottom = run.bottom;
          // Moved where the next row looks for it.
          out.push_back(out[i]);
          // Left as an empty box so that the indices in the loop stay put; the empties are removed
          // at the end.
          out[i] = Box{};
          grown = true;
          break;
        }
      }
      if (!grown) out.push_back(run);
    }
    // Rectangles this row did not carry on are finished, and the next row looks only at those that
    // touch it.
    open = rowStart;
  }
  out.erase(std::remove_if(out.begin(), out.end(), [](const Box& box) { return box.Empty(); }), out.end());
  // Cells in the last column and row may reach past the target.
  for (Box& box : out) box = Intersect(box, Box{0, 0, width, height});
}

}  // namespace

// Turns shapes into at most `most` rectangles that together hold all visible parts of them and do
// not overlap. It marks grid cells, covers them at growing cell sizes, and as a last resort joins
// rectangles. covers may be null, and then nothing is hidden.
void FrameDamage::Gather(const std::vector<Shape>& shapes, int width, int height, std::size_t most,
                         std::vector<Box>& out, std::vector<uint8_t>& grid, const int32_t* covers) {
  out.clear();
  if (width <= 0 || height <= 0 || most == 0) return;
  // Marked on fine cells first, past the cells hidden from each shape.
  const int columns = (width + kCell - 1) / kCell;
  const int rows = (height + kCell - 1) / kCell;
  const std::size_t cells = static_cast<std::size_t>(columns) * rows;
  grid.assign(cells, 0);
  bool any = false;
  for (const Shape& shape : shapes) {
    const Box clipped = Intersect(shape.box, Box{0, 0, width, height});
    if (clipped.Empty()) continue;
    // Picks the half of the covers that matches the shape's list; a shape with a negative order is
    // not hidden by any.
    const int32_t* hidden = covers && shape.order >= 0 ? covers + shape.list * cells : nullptr;
    for (int row = clipped.top / kCell; row <= (clipped.bottom - 1) / kCell; ++row) {
      int first = clipped.left / kCell;
      int last = (clipped.right - 1) / kCell;
      if (shape.slanted && !SlantedSpan(shape, row * kCell, (row + 1) * kCell, kCell, first, last)) continue;
      // The outline's span was widened for rounding, so it is held within the clipped box, which
      // also keeps the grid index in range.
      first = std::max(first, clipped.left / kCell);
      last = std::min(last, (clipped.right - 1) / kCell);
      for (int column = first; column <= last; ++column) {
        const std::size_t cell = static_cast<std::size_t>(row) * columns + column;
        // The cover in this cell was drawn after the shape, so the change under it cannot be seen.
        if (hidden && hidden[cell] > shape.order) continue;
        grid[cell] = 1;
        any = true;
      }
    }
  }
  if (!any) return;
  // Covered with rectangles of cells, coarser ones while they make too many.
  static thread_local std::vector<uint8_t> coarse;
  for (int factor = 1;; factor *= 2) {
    const int cell = kCell * factor;
    const int coarseColumns = (columns + factor - 1) / factor;
    const int coarseRows = (rows + factor - 1) / factor;
    // A coarse cell is marked when any fine cell in it is, so growing cells may add area but do
    // not lose a change.
    coarse.assign(static_cast<std::size_t>(coarseColumns) * coarseRows, 0);
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column)
        if (grid[static_cast<std::size_t>(row) * columns + column])
          coarse[static_cast<std::size_t>(row / factor) * coarseColumns + column / factor] = 1;
    CoverCells(coarse, coarseColumns, coarseRows, cell, width, height, out);
    if (out.size() <= most || cell >= kCoarsestCell) break;
  }
  // Still too many: join the pair whose joint box adds the fewest pixels.
  while (out.size() > most) {
    std::size_t bestA = 0, bestB = 1;
    long bestCost = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < out.size(); ++i) {
      for (std::size_t j = i + 1; j < out.size(); ++j) {
        // Pixels the joint box takes in that belonged to neither. Two 8 by 8 boxes with a gap of 8
        // between them cost 192 - 64 - 64 = 64.
        const long cost = Union(out[i], out[j]).Area() - out[i].Area() - out[j].Area() +
                          (Overlap(out[i], out[j]) ? Intersect(out[i], out[j]).Area() : 0);
        if (cost < bestCost) {
          bestCost = cost;
          bestA = i;
          bestB = j;
        }
      }
    }
    // The joint box takes in every rectangle it reaches: a draw is replayed
    // into each rectangle, and a blended one would be blended twice where
    // two overlapped.
    Box joint = Union(out[bestA], out[bestB]);
    // bestB is the higher index, so erasing it first leaves bestA valid.
    out.erase(out.begin() + static_cast<long>(bestB));
    out.erase(out.begin() + static_cast<long>(bestA));
    // Runs again after growth, because the larger box may now reach rectangles it had passed. Each
    // pass that grows removes at least one, so it ends.
    for (bool grown = true; grown;) {
      grown = false;
      for (std::size_t k = 0; k < out.size();) {
        if (!Overlap(joint, out[k])) {
          ++k;
          continue;
        }
        joint = Union(joint, out[k]);
        out.erase(out.begin() + static_cast<long>(k));
        grown = true;
      }
    }
    out.push_back(joint);
  }
}

}  // namespace Orvik::Platform
