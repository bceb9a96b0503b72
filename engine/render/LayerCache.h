#pragma once
// Keeps the still layers of a picture (a level's background picture, its
// tiles and ground) composed in a texture of its own, so that a frame draws
// them as a few quads instead of layer by layer, with the same pixels.
//
// The render system hands it a frame's records in draw order, each marked
// still or not; a record drawn unchanged for mPromoteAfter frames in a row
// counts as still too (the farm's buildings, the HUD's panel), until it is
// once seen to change while in the picture: then it stays out for good. A
// still record joins the composed picture when moving it down to where the
// picture is drawn changes nothing: it overlaps none of the records it
// would pass. The picture is drawn where the first still
// record was; the records before it (moving ones under the picture, like
// water seen through the ground) are drawn first, everything else after it,
// in order.
//
// Exactness: outside the records drawn before it, the picture starts from
// the frame's clear colour and is opaque, so it holds exactly the pixels
// the layers would have made. Over those records it is composed with
// premultiplied alpha, which gives the same 8-bit result as blending the
// layers one by one where at most one partly transparent fragment lies over
// them, or an opaque one; a coverage pass checks that for every pixel, and
// the rectangle around the pixels that fail it is drawn again, clipped,
// layer by layer from the clear. Opaque parts are drawn without blending,
// transparent ones not at all.
//
// The picture is made again when the still records it holds change (a tile
// set, a frame of the sky) once they have held still for two frames (in
// between the records are drawn as they came), and after a mode switch.
// Still records it does not hold are drawn as they come.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/platform/RenderVertex.h"
#include "engine/util/Rect.h"

namespace Orvik {

class RenderSystem;
class Texture;

class LayerCache {
 public:
  LayerCache();
  ~LayerCache();
  LayerCache(const LayerCache&) = delete;
  LayerCache& operator=(const LayerCache&) = delete;

  // Off: every record is drawn as it came.
  bool mEnabled = true;
  // Frames a record must come unchanged before it counts as still (a clock
  // that ticks each second never does).
  uint32_t mPromoteAfter = 180;
  // How many times the picture was composed, and whether the last frame
  // drew its still layers from it (tests and benchmarks).
  unsigned mCompositions = 0;
  bool mUsedLastFrame = false;

  // The next frames compose the picture afresh.
  void Invalidate() { mComposed.valid = false; }
  // Forgets everything learnt of the records (a new level draws others);
  // the texture stays for the next picture.
  void Forget();

 private:
  friend class RenderSystem;

  struct Held {
    Texture* texture = nullptr;
    int32_t primitive = 0;
    int32_t blend = 0;
    int32_t filter = 0;
    int32_t address = 0;
    uint32_t first = 0;  // into mVertices
    uint32_t count = 0;
    Rect box;  // the pixels it may touch
    uint64_t hash = 0;   // of its key and vertices
    bool marked = false;  // drawn inside a StillLayer
    bool still = false;   // marked, or unchanged long enough
  };
  // What a joined record is compared by; no padding, compared as bytes.
  struct Key {
    uint64_t texture = 0;
    uint32_t serial = 0;
    int32_t primitive = 0;
    int32_t blend = 0;
    int32_t filter = 0;
    int32_t address = 0;
    uint32_t count = 0;
  };
  static_assert(sizeof(Key) == 32);
  // The still records a picture is made of, with what else it depends on.
  struct Signature {
    std::vector<Key> keys;
    std::vector<bool> marked;
    std::vector<uint64_t> hashes;
    std::vector<RenderVertex> vertices;
    std::vector<Rect> holes;
    uint32_t clear = 0;
    uint32_t resets = 0;
    bool valid = false;
  };

  void Hold(Texture* texture, int32_t primitive, int32_t blend, int32_t filter, int32_t address,
            const RenderVertex* vertices, uint32_t count, bool still);
  bool Uses(const Texture* texture) const;
  // Draws the frame's records, the still ones from the picture where it can.
  void Finish(RenderSystem& render);
  // Draws everything held as it came and forgets it.
  void DrawAsHeld(RenderSystem& render);

  // How many frames in a row each held record has come unchanged.
  void Age();
  bool Joinable(const Held& record) const;
  static Key KeyOf(const Held& record);
  bool SameRecord(const Held& record, const Key& key, const RenderVertex* vertices) const;
  // Still records that once lay over something moving between them and the
  // picture: they stay out of it, so that the picture is not made again
  // each time that thing moves away and back.
  // Known by their contents' hashes: a record mistaken for one kept apart
  // only misses the picture.
  bool NeverJoins(const Held& record) const;
  void KeepApart(uint64_t hash);
  void AddHole(const Held& record);
  // Whether a box overlaps a record the joining ones are moved past.
  bool Passes(const Rect& box) const;
  // Marks the records that join the picture, from the first joinable one;
  // the records before it become the picture's holes.
  void Partition();
  // Marks the records drawn from the signature's picture; false when this
  // frame cannot be drawn from it.
  bool Fits(const Signature& signature, uint32_t clear, uint32_t resets);
  // Whether the marked records are exactly the signature's.
  bool SameAs(const Signature& signature, uint32_t clear, uint32_t resets) const;
  void Store(Signature& signature, uint32_t clear, uint32_t resets) const;
  // Composes the picture of the marked records (keeping out some, see
  // KeepApartOverInexact) and stores what it holds as mComposed.
  bool Compose(RenderSystem& render, uint32_t clear, uint32_t resets);
  // Keeps out of the picture the later of the joined records over each
  // pixel the coverage pass found inexact; false when there were none.
  bool KeepApartOverInexact();
  // The joined records (and the opaque ground outside the holes), in order,
  // batched by texture and states, drawn with the blend given.
  void DrawJoined(RenderSystem& render, int blendKind, uint32_t ground);
  enum Kind { kEmpty, kOpaque, kBlended };
  // Splits the picture into opaque, partly transparent and empty blocks
  // from the coverage pass, and finds the pixels to draw layer by layer.
  bool Classify(const std::vector<uint8_t>& coverage, int width, int height);
  Kind ClassifyBlock(const std::vector<uint8_t>& coverage, int width, int left, int top, int right, int bottom);
  void AddToReplay(int x, int y);
  void DrawPicture(RenderSystem& render);
  // Draws the records under and in the picture again inside mReplay.
  void Replay(RenderSystem& render, std::size_t start);
  void DrawHeld(RenderSystem& render, const Held& record);
  static bool SameStates(const Held& a, const Held& b);
  // Draws the records of mOrder grouped by texture and states where that
  // keeps every overlapping pair in order: fewer draw calls, same pixels.
  void DrawGrouped(RenderSystem& render);
  bool GroupOverlaps(std::size_t group, std::size_t before, const Rect& box) const;
  void Clear();

  std::vector<Held> mHeld;
  std::vector<RenderVertex> mVertices;
  std::vector<bool> mJoined;
  std::vector<bool> mFitJoined;  // scratch: the composed picture's records this frame
  std::vector<Rect> mFitHoles;
  std::vector<std::pair<uint64_t, uint32_t>> mAges;      // content hash, frames seen in a row
  std::vector<std::pair<uint64_t, uint32_t>> mNextAges;
  std::vector<Rect> mHoles;
  std::vector<Rect> mPassed;  // scratch: records a joining one would pass
  struct Group {
    std::size_t first;  // its first record, into mOrder
    Rect box;
  };
  std::vector<std::size_t> mOrder;  // scratch: records drawn after the picture
  std::vector<Group> mGroups;
  std::vector<uint32_t> mGroupOf;

  Signature mComposed;  // what the picture holds
  Signature mWaiting;   // the last frame's still records, not yet composed
  static constexpr std::size_t kMostKeptApart = 4096;
  std::vector<uint64_t> mKeptApart;  // sorted
  bool mExact = false;  // the picture gives the layers' pixels
  Rect mReplay;         // drawn layer by layer; empty for none
  std::vector<std::pair<int, int>> mInexact;  // pixels found in the last coverage pass
  std::unique_ptr<Texture> mTarget;
  std::vector<RenderVertex> mOpaqueQuads;   // drawn without blending
  std::vector<RenderVertex> mBlendedQuads;  // drawn premultiplied
  std::vector<RenderVertex> mScratch;
  std::vector<uint8_t> mCoverage;
};

}  // namespace Orvik
