#pragma once
// Works out where a recorded frame can make pixels other than the frame
// drawn before it, so that only those parts of each target are drawn again.
//
// A frame is cut into segments, each a run of commands drawing into one
// target. A segment that opens with a clear of its whole target defines
// every pixel of it, so its pixels are those of its draws in order. Its
// draws (each quad, line and clear, with the states it is drawn in) are
// compared in order with those the same target got last time: a longest
// common subsequence keeps the order of draws that overlap, so a pixel that
// no unmatched draw touches is covered by the same draws in the same order
// and keeps its colour. The boxes of the unmatched draws, and of matched
// ones that sample a render target where that target changed, are the
// damage; it is gathered on a grid into a few rectangles. Replaying the
// whole segment inside a rectangle makes the same pixels there as drawing
// it whole, from its clear on.
//
// Anything that cannot be reasoned about this way is drawn whole: a target
// drawn into in several segments or without a clear, one not seen last
// time, a back buffer that may not hold the last picture, too many changes,
// or damage past a share of the target where the whole is cheaper.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/platform/FrameRecord.h"

namespace Orvik::Platform {

class FrameDamage {
 public:
  // Pixels of a target counted from its top-left corner; right and bottom
  // are past the box.
  struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    long Area() const { return Empty() ? 0 : static_cast<long>(right - left) * (bottom - top); }
  };

  // What a draw may touch: its box, and for a quad that is not an upright
  // rectangle (a slanted strip of water) its corners in target pixels, so
  // that only the cells it crosses count as changed.
  struct Shape {
    Box box;
    bool slanted = false;
    float x[4] = {};
    float y[4] = {};
    // The draw's place in this frame's list (list 0) or the last one's
    // (list 1): cells that an unchanged opaque draw after it covers are
    // left out. -1: nothing is left out.
    int32_t order = -1;
    uint8_t list = 0;
  };

  // The state commands a replay of a segment starts from, in the order
  // they are applied; kind kNone where the frame never set one.
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  enum StartState { kStartTarget, kStartProjection, kStartTexture, kStartBlend, kStartFilter, kStartAddress,
                    kStartShading, kStartScissor, kStartStates };

  struct Segment {
    uint32_t begin = 0;  // commands [begin, end)
    uint32_t end = 0;
    uint32_t target = 0;  // device texture; 0 for the back buffer
    int width = 0;
    int height = 0;
    bool draws = false;  // holds a clear or a draw
    bool whole = true;   // drawn as recorded; else once inside each of its rectangles
    uint32_t firstRect = 0;
    uint32_t rectCount = 0;
    uint32_t firstItem = 0;  // its clears and draws in Plan::boxes
    uint32_t itemCount = 0;
    uint32_t version = 0;  // of its render target once drawn
    std::array<FrameCommand, kStartStates> start{};
  };

  struct Plan {
    std::vector<Segment> segments;
    std::vector<Box> rects;
    // Per command, the index of its first clear, quad or line in boxes.
    std::vector<uint32_t> commandItem;
    std::vector<Box> boxes;  // the pixels each clear, quad or line may touch
    // Per rectangle, the first item (in boxes) its replay draws: the ones
    // before it are covered there by opaque draws that come later.
    std::vector<uint32_t> rectFirstItem;
    // Where the back buffer changed, for a present that copies only that.
    bool backBufferWhole = false;
    std::vector<Box> backBufferRects;
  };

  // Damage is gathered on cells this many pixels wide and high, or coarser
  // ones up to the software rasterizer's tile while the fine ones make more
  // rectangles than kMostRects.
  static constexpr int kCell = 8;
  static constexpr int kCoarsestCell = 64;
  // A texture's opacity is kept per block of this many texels square.
  static constexpr int kTexelBlock = 4;
  // At most this many rectangles per segment: each is a replay of the
  // draws that reach into it.
  static constexpr std::size_t kMostRects = 32;
  // Past this many changed draws a frame is drawn whole.
  static constexpr std::size_t kMostEdits = 1024;
  // Past this share of a target a segment is drawn whole: a replay inside
  // a rectangle costs about what drawing that area costs, and the whole
  // saves the replays' overhead.
  static constexpr double kMostShare = 0.6;
  // Back buffer pictures older than this many frames are drawn whole.
  static constexpr int kMostAge = 4;

  // A texture or render target made under this device name; names come
  // back after a texture is gone, so every one made counts as new.
  void Made(unsigned texture, bool target, int width, int height);
  // The pixels of a texture just made (width x height RGBA, rows from the
  // top): where they are opaque, a quad drawn from them with blending
  // still hides what lies under it.
  void Opacity(unsigned texture, const uint8_t* rgba);
  void Destroyed(unsigned texture);

  // Plans how to draw the frame. backBufferAge is how many presents ago
  // the back buffer held the picture it has now (1: the last one), 0 when
  // unknown. whole draws every segment as recorded but still learns the
  // frame, so that the next one can be compared with it. The plan stays
  // valid until the next call.
  const Plan& Work(const FrameRecord& frame, int backBufferAge, bool whole);
  // A frame sent in parts (a read-back in its middle) is drawn as
  // recorded; the targets it drew lose what was known of them, but for the
  // back buffer of a frame drawn with its back buffer aside (WorkAside).
  void Unplanned(const FrameRecord& frame, bool backBufferAside = false);
  // A frame drawn whole with its back buffer drawn elsewhere than into the
  // window's back buffer (straight onto the screen): its render targets are
  // learnt as drawn, with what changed in them for the frames that sample
  // them after it; what is known of the back buffer stays as it was.
  const Plan& WorkAside(const FrameRecord& frame);

  const Plan& LastPlan() const { return mPlan; }
  // Pixels drawn by the frames planned so far, and what drawing their
  // targets whole would have drawn.
  uint64_t DrawnPixels() const { return mDrawnPixels; }
  uint64_t WholePixels() const { return mWholePixels; }

  // Exposed for tests: marks in b the index of the matching element of a,
  // or -1, for a longest common subsequence. False when more than
  // mostEdits insertions and deletions separate them.
  static bool Match(const uint64_t* a, std::size_t n, const uint64_t* b, std::size_t m, std::size_t mostEdits,
                    std::vector<int32_t>& matchOfB, std::vector<int32_t>& scratch);
  // Exposed for tests: covers the shapes with at most `most` rectangles on
  // a grid of cells within a target of width x height. covers, when given,
  // holds per cell of kCell pixels the place of the last unchanged opaque
  // draw over all of it, in this frame's list and then in the last one's.
  static void Gather(const std::vector<Shape>& shapes, int width, int height, std::size_t most,
                     std::vector<Box>& out, std::vector<uint8_t>& grid, const int32_t* covers = nullptr);

 private:
  struct Item {
    uint64_t hash = 0;  // states and vertices
    Shape shape;
    // Written without blending: the pixels it covers (inner) do not depend
    // on anything drawn before it.
    bool opaque = false;
    Box inner;
    // Written without blending but slanted: it covers the cells that lie
    // wholly inside one of its two triangles (shape.x, shape.y).
    bool solidSlanted = false;
    uint32_t sampled = 0;  // the render target it samples, 0 for none
    uint32_t version = 0;  // of that target when sampled
    // Target pixel = texel of the sampled target * scale + offset, for an
    // axis-aligned quad inside the texture; else the whole box.
    bool mapped = false;
    float scaleX = 0.0f, offsetX = 0.0f, scaleY = 0.0f, offsetY = 0.0f;
    // Blended from a texture with opaque parts, itself opaque: it covers
    // the cells of inner whose texels are all opaque (mapped as above).
    uint32_t masked = 0;  // that texture, 0 for none
    bool wrap = false;    // its coordinates wrap past the edges
  };
  struct TextureInfo {
    uint32_t serial = 0;
    bool target = false;
    int width = 0;
    int height = 0;
    uint32_t version = 0;  // segments drawn into it
    // The last changes of its pixels: from one version to the next.
    struct Change {
      uint32_t from = 0;
      uint32_t to = 0;
      bool whole = true;
      std::vector<Box> rects;
    };
    std::array<Change, 3> changes;
    std::size_t nextChange = 0;
    // Per block of kTexelBlock texels, 1 where all are opaque; empty when
    // none is (or for a render target).
    std::vector<uint8_t> opaqueBlocks;
  };
  // What a target was last drawn from: the base for the next comparison.
  struct Kept {
    uint32_t serial = 0;
    int width = 0;
    int height = 0;
    bool valid = false;
    std::vector<Item> items;
  };
  // How the back buffer's picture changed at each of the last presents,
  // newest first.
  struct History {
    bool whole = true;
    std::vector<Box> rects;
  };

  void Walk(const FrameRecord& frame);
  // Fills mSegmentsOf for the walked frame's segments.
  void CountSegments();
  // The segment is its target's only one and opens with a clear of all of
  // it: every pixel of the target is its own.
  bool IsBase(const FrameRecord& frame, std::size_t index) const;
  // It compares with what its target kept (found in kept).
  bool Comparable(const Segment& segment, bool base, const Kept*& kept) const;
  void OpenSegment(const FrameCommand& target, uint32_t at);
  void AddItem(uint64_t hash, const Box& box);
  void AddQuads(const FrameRecord& frame, const FrameCommand& command);
  void AddLines(const FrameRecord& frame, const FrameCommand& command);
  uint64_t StateHash();
  // The damage of one segment against what its target kept; false when it
  // must be drawn whole.
  bool Compare(const Segment& segment, const Kept& kept, std::vector<Shape>& shapes);
  void AddSampledChange(const Item& item, uint32_t fromVersion, std::vector<Shape>& shapes);
  void RecordChange(TextureInfo& info, uint32_t to, bool whole, const Box* rects, std::size_t count);
  void Keep(const Segment& segment, bool base);
  // Fills mPlan.rectFirstItem for the segment's rectangles.
  void FindHidden(const Segment& segment);
  // Calls mark(column, row) for each cell an opaque or masked item covers
  // whole.
  template <typename Mark>
  void ForCoveredCells(const Item& item, Mark mark);
  static bool CoversCell(const Item& item, const TextureInfo& texels, int column, int row);
  uint32_t SerialOf(uint32_t texture) const;

  std::unordered_map<uint32_t, TextureInfo> mTextures;
  std::unordered_map<uint32_t, Kept> mKept;  // by target; 0 is the back buffer
  std::array<History, kMostAge> mBackBuffer;
  // What the frame being planned changed of the back buffer's picture.
  bool mFrameChangeWhole = false;
  std::vector<Box> mFrameChangeRects;
  uint32_t mSerials = 0;
  uint64_t mDrawnPixels = 0;
  uint64_t mWholePixels = 0;

  // The walk's states.
  std::array<FrameCommand, kStartStates> mStates{};
  const float* mProjection = nullptr;
  bool mStateChanged = true;
  uint64_t mStateHash = 0;
  const TextureInfo* mSampled = nullptr;  // the bound texture, when a render target
  const TextureInfo* mMasked = nullptr;   // the bound texture, when it has opaque parts
  Segment* mSegment = nullptr;

  Plan mPlan;
  Plan mUnplanned;  // a part of a frame sent early
  bool mBackBufferDrawnEarly = false;  // by such a part
  std::vector<Item> mItems;
  std::vector<uint32_t> mSegmentsOf;  // scratch: segments with draws per target, by segment
  std::vector<uint64_t> mHashesA;
  std::vector<uint64_t> mHashesB;
  std::vector<int32_t> mMatch;
  std::vector<int32_t> mScratch;
  std::vector<Shape> mShapes;
  std::vector<int32_t> mCovers;
  // The cells each masked quad covers, by its hash and inner box; those no
  // frame asked for since the last are dropped.
  struct Covered {
    bool known = false;
    bool used = false;
    std::vector<uint32_t> cells;  // column | row << 16
  };
  std::unordered_map<uint64_t, Covered> mCovered;
  std::vector<int32_t> mOpaqueOver;  // scratch: per cell, the last draw over all of it without blending
  std::vector<uint8_t> mGrid;
  std::vector<Box> mRects;
};

}  // namespace Orvik::Platform
