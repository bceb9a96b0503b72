/*
 * Gathers a frame's draw records, works out which still ones can be merged into one off-screen
 * texture, and draws the frame from that texture plus whatever is left over. Hold copies records
 * in as they arrive; Finish then ages them by content hash, tests them against the stored picture,
 * composes a new one if needed, and draws. Fits and Partition leave their result in mJoined (one
 * flag per held record) and mHoles, which storing, composing and drawing read, so marking comes
 * first and mHeld must not change in between. A new arrangement must match one noted on an earlier
 * frame before it is composed. Finish ends with the held records dropped, whichever path it took.
 */
#include "engine/render/LayerCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/LogManager.h"
#include "engine/render/RenderData.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace Orvik {

namespace {

using Blend = Platform::GraphicsDevice::Blend;
using Shading = Platform::GraphicsDevice::Shading;

// The picture is sorted into blocks this many pixels wide and high, on the
// grid of the software rasterizer's tiles: a tile wholly covered by one
// opaque rectangle is copied at once, one covered in parts pixel by pixel.
constexpr int kBlock = 64;
// Rounds of keeping layers out before the rest is drawn layer by layer.
constexpr int kMostAttempts = 3;
constexpr uint32_t kTransparent = 0x00000000u;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Selects the pass DrawJoined makes: coverage counts the layers over each pixel for Classify,
// colour produces the picture itself.
enum BlendKind { kCoverageKind, kColourKind };

bool Overlap(const Rect& a, const Rect& b) {
  // Strict comparisons, so boxes that merely share an edge do not overlap: one ending at x = 64
  // and one starting at 64 may change places.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Bottom-left, bottom-right, top-right, top-left, as the device takes them.
void AddQuad(std::vector<RenderVertex>& out, const Rect& at, const Rect& uv, uint32_t colour) {
  out.push_back(RenderVertex{at.left, at.bottom, 0.5f, colour, uv.left, uv.bottom});
  out.push_back(RenderVertex{at.right, at.bottom, 0.5f, colour, uv.right, uv.bottom});
  out.push_back(RenderVertex{at.right, at.top, 0.5f, colour, uv.right, uv.top});
  out.push_back(RenderVertex{at.left, at.top, 0.5f, colour, uv.left, uv.top});
}

// Mixes 8 bytes at a time; a collision only costs a chance to cache.
uint64_t Mix(uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * 0x100000001B3ull;
    hash ^= hash >> 29;
  }
  // The tail that does not fill a word is mixed byte by byte. For 20 bytes the loop above takes
  // offsets 0 and 8, and this one starts at 20 & ~7 = 16.
  for (std::size_t i = size & ~std::size_t{7}; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  return hash;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares Texture,
// and the unique_ptr holding the target needs the complete type to delete it.
LayerCache::LayerCache() = default;

LayerCache::~LayerCache() = default;

// Copies the vertices, so the caller's array is not needed afterwards, but keeps the texture as a
// bare pointer that must stay valid until the record is drawn. A record with no vertices is held
// too, with its default box; later steps test count before they use that box.
void LayerCache::Hold(Texture* texture, int32_t primitive, int32_t blend, int32_t filter, int32_t address,
                      const RenderVertex* vertices, uint32_t count, bool still) {
  Held record;
  record.texture = texture;
  record.primitive = primitive;
  record.blend = blend;
  record.filter = filter;
  record.address = address;
  // An index rather than a pointer, because mVertices may reallocate as later records are added.
  record.first = static_cast<uint32_t>(mVertices.size());
  record.count = count;
  record.marked = still;
  if (count > 0) {
    float left = vertices[0].x, right = vertices[0].x, top = vertices[0].y, bottom = vertices[0].y;
    for (uint32_t i = 1; i < count; ++i) {
      left = std::min(left, vertices[i].x);
      right = std::max(right, vertices[i].x);
      top = std::min(top, vertices[i].y);
      bottom = std::max(bottom, vertices[i].y);
    }
    // A line lights pixels next to it, not only those its ends enclose.
    const float margin = primitive == RenderData::kLines ? 1.0f : 0.0f;
    record.box = Rect(left - margin, top - margin, right + margin, bottom + margin);
  }
  mVertices.insert(mVertices.end(), vertices, vertices + count);
  const Key key = KeyOf(record);
  // The still flag is not part of the hash, so the same contents keep their age whether or not
  // they come marked.
  record.hash = Mix(Mix(0xCBF29CE484222325ull, &key, sizeof key), vertices, count * sizeof(RenderVertex));
  mHeld.push_back(record);
}

// Must run before Joinable is asked, since it sets the still flag. mNextAges is built from this
// frame's records alone, so contents missing for one call lose their age and start again at 1.
// With mPromoteAfter at 180, an unmarked record becomes still on the 180th call in a row that
// finds it.
void LayerCache::Age() {
  mNextAges.clear();
  for (Held& record : mHeld) {
    // Stored ages are at least 1, so searching for the pair (hash, 0) lands on the entry with that
    // hash if there is one.
    const auto seen = std::lower_bound(mAges.begin(), mAges.end(), std::make_pair(record.hash, 0u));
    // The cap keeps the count from wrapping round to 0, which would make a long-still record count
    // as moving again.
    const uint32_t age = seen != mAges.end() && seen->first == record.hash ? std::min(seen->second + 1, 1u << 30) : 1u;
    record.still = record.marked || age >= mPromoteAfter;
    mNextAges.emplace_back(record.hash, age);
  }
  std::sort(mNextAges.begin(), mNextAges.end());
  // Identical records in one frame share a hash and got the same age above, so dropping duplicates
  // loses nothing and leaves one entry per hash for the search.
  mNextAges.erase(std::unique(mNextAges.begin(), mNextAges.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  mNextAges.end());
  mAges.swap(mNextAges);
}

// mWaiting is dropped along with mComposed, so a new arrangement has to be noted afresh before it
// is composed.
void LayerCache::Forget() {
  mComposed.valid = false;
  mWaiting.valid = false;
  mKeptApart.clear();
  mAges.clear();
}

bool LayerCache::Uses(const Texture* texture) const {
  return std::any_of(mHeld.begin(), mHeld.end(), [texture](const Held& record) { return record.texture == texture; });
}

// The two go together: each record's first is an index into mVertices.
void LayerCache::Clear() {
  mHeld.clear();
  mVertices.clear();
}

void LayerCache::DrawHeld(RenderSystem& render, const Held& record) {
  render.Append(record.texture, record.primitive, record.blend, record.filter, record.address,
                mVertices.data() + record.first, record.count);
}

bool LayerCache::SameStates(const Held& a, const Held& b) {
  return a.texture == b.texture && a.primitive == b.primitive && a.blend == b.blend && a.filter == b.filter &&
         a.address == b.address;
}

void LayerCache::DrawGrouped(RenderSystem& render) {
  // Each record goes into the latest group of its states that it can reach
  // without passing a record it overlaps; the groups are drawn in order.
  // Records that overlap keep their order, so the pixels are the same.
  constexpr std::size_t kLookBack = 12;
  mGroups.clear();
  mGroupOf.assign(mOrder.size(), 0);
  for (std::size_t n = 0; n < mOrder.size(); ++n) {
    const Held& record = mHeld[mOrder[n]];
    std::size_t target = mGroups.size();
    // Walks back from the newest group through at most kLookBack of them. With 20 groups it tries
    // 19 down to 8. The limit bounds the work per record; giving up early merely starts another
    // group.
    for (std::size_t g = mGroups.size(); g-- > 0 && mGroups.size() - g <= kLookBack;) {
      Group& group = mGroups[g];
      // Tested before the overlap: a record may join a group it overlaps, since members are drawn
      // in their original order and it comes after the ones already there.
      if (SameStates(mHeld[mOrder[group.first]], record)) {
        target = g;
        break;
      }
      // The group's box encloses its members and may cover gaps between them, so it serves as a
      // cheap first test; GroupOverlaps then checks the members. On a real overlap the search
      // stops with target still at mGroups.size(), which opens a new group.
      if (Overlap(group.box, record.box) && GroupOverlaps(g, n, record.box)) break;
    }
    if (target == mGroups.size()) mGroups.push_back(Group{n, record.box});
    Group& group = mGroups[target];
    group.box = Rect(std::min(group.box.left, record.box.left), std::min(group.box.top, record.box.top),
                     std::max(group.box.right, record.box.right), std::max(group.box.bottom, record.box.bottom));
    mGroupOf[n] = static_cast<uint32_t>(target);
  }
  for (std::size_t g = 0; g < mGroups.size(); ++g)
    for (std::size_t n = mGroups[g].first; n < mOrder.size(); ++n)
      if (mGroupOf[n] == g) DrawHeld(render, mHeld[mOrder[n]]);
}

bool LayerCache::GroupOverlaps(std::size_t group, std::size_t before, const Rect& box) const {
  // Entries of mGroupOf from before onwards are still the 0 they were filled with and would pass
  // for members of group 0, so the scan has to stop short of them.
  for (std::size_t n = mGroups[group].first; n < before; ++n)
    if (mGroupOf[n] == group && Overlap(mHeld[mOrder[n]].box, box)) return true;
  return false;
}

void LayerCache::DrawAsHeld(RenderSystem& render) {
  for (const Held& record : mHeld) DrawHeld(render, record);
  mUsedLastFrame = false;
  Clear();
}

bool LayerCache::Joinable(const Held& record) const {
  // A render target's pixels change without a new serial; other blends
  // than alpha are not composed ahead.
  return record.still && record.count > 0 && record.primitive == RenderData::kQuads &&
         record.blend == RenderData::kBlendAlpha && !(record.texture && record.texture->IsRenderTarget());
}

// The serial tells apart different contents behind the same texture pointer; an untextured record
// uses 0.
LayerCache::Key LayerCache::KeyOf(const Held& record) {
  return Key{reinterpret_cast<uint64_t>(record.texture), record.texture ? record.texture->GetSerial() : 0u,
             record.primitive, record.blend, record.filter, record.address, record.count};
}

// The keys are compared first because they include count: once they match, both sides hold the
// same number of vertices. The caller must have checked that vertices has record.count entries
// left. Values are compared as bytes, so 0.0 and -0.0 count as a change, which costs a new picture
// but not a wrong one.
bool LayerCache::SameRecord(const Held& record, const Key& key, const RenderVertex* vertices) const {
  const Key now = KeyOf(record);
  return std::memcmp(&now, &key, sizeof(Key)) == 0 &&
         std::memcmp(vertices, mVertices.data() + record.first, record.count * sizeof(RenderVertex)) == 0;
}

bool LayerCache::NeverJoins(const Held& record) const {
  return std::binary_search(mKeptApart.begin(), mKeptApart.end(), record.hash);
}

void LayerCache::KeepApart(uint64_t hash) {
  // Inserting at the lower bound keeps the list sorted, which the binary search in NeverJoins
  // needs.
  const auto at = std::lower_bound(mKeptApart.begin(), mKeptApart.end(), hash);
  if (at != mKeptApart.end() && *at == hash) return;
  // A long game keeps meeting new things that change (each amount of money
  // shown): past this many, they are all given another chance.
  if (mKeptApart.size() >= kMostKeptApart) {
    mKeptApart.clear();
    mKeptApart.push_back(hash);
    return;
  }
  mKeptApart.insert(at, hash);
}

void LayerCache::AddHole(const Held& record) {
  // Whole pixels: every pixel such a record lights lies inside its hole.
  const Rect& box = record.box;
  if (record.count > 0)
    mHoles.push_back(Rect(std::floor(box.left), std::floor(box.top), std::ceil(box.right), std::ceil(box.bottom)));
}

bool LayerCache::Passes(const Rect& box) const {
  return std::any_of(mPassed.begin(), mPassed.end(), [&box](const Rect& passed) { return Overlap(passed, box); });
}

// Walks the records in draw order. Those before the first joining one become holes, as they are
// drawn under the picture; later ones that stay out go into mPassed, since a joining record behind
// them would be moved down past them.
void LayerCache::Partition() {
  mJoined.assign(mHeld.size(), false);
  mHoles.clear();
  mPassed.clear();
  bool started = false;
  for (std::size_t i = 0; i < mHeld.size(); ++i) {
    const Held& record = mHeld[i];
    bool joins = Joinable(record) && !NeverJoins(record);
    if (joins && started && Passes(record.box)) {
      // Something that moves lies under it now; so it may again later.
      KeepApart(record.hash);
      joins = false;
    }
    if (joins) {
      mJoined[i] = true;
      started = true;
    } else if (!started) {
      AddHole(record);
    } else if (record.count > 0) {
      // A record just refused above lands here as well: it is now drawn after the picture, so
      // later records may not be moved past it either.
      mPassed.push_back(record.box);
    }
  }
}

// Matches the signature's records in order against this frame's, letting others lie between them.
// If the picture holds A and B and the frame brings A, X, B, it fits as long as B does not overlap
// X. It overwrites mJoined and mHoles even when it returns false, so they are usable only after
// true.
bool LayerCache::Fits(const Signature& signature, uint32_t clear, uint32_t resets) {
  if (!signature.valid || signature.clear != clear || signature.resets != resets) return false;
  mJoined.assign(mHeld.size(), false);
  mHoles.clear();
  mPassed.clear();
  std::size_t key = 0;
  std::size_t vertex = 0;
  for (std::size_t i = 0; i < mHeld.size(); ++i) {
    const Held& record = mHeld[i];
    // The vertex range is checked before SameRecord reads it, so a longer record at the end of the
    // signature cannot run past the stored vertices.
    const bool next = key < signature.keys.size() && Joinable(record) &&
                      vertex + record.count <= signature.vertices.size() &&
                      SameRecord(record, signature.keys[key], signature.vertices.data() + vertex);
    if (next) {
      if (key > 0 && Passes(record.box)) {
        // B now overlaps something drawn between it and the picture, so moving it down would
        // change pixels. Keeping it apart stops the next Partition from choosing it again.
        KeepApart(record.hash);
        return false;
      }
      mJoined[i] = true;
      ++key;
      vertex += record.count;
    } else if (key == 0) {
      AddHole(record);
    } else if (record.count > 0) {
      mPassed.push_back(record.box);
    }
  }
  if (key < signature.keys.size()) {
    // A record that only held still a while has changed: it stays out.
    if (!signature.marked[key]) KeepApart(signature.hashes[key]);
    return false;
  }
  // The picture is opaque outside its holes, so if what lies under it has moved, the old picture
  // would hide it or show the wrong ground.
  return mHoles == signature.holes;
}

// Unlike Fits, allows no extra joined records and changes nothing; it relies on mJoined and mHoles
// as Partition just left them.
bool LayerCache::SameAs(const Signature& signature, uint32_t clear, uint32_t resets) const {
  if (!signature.valid || signature.clear != clear || signature.resets != resets || signature.holes != mHoles)
    return false;
  std::size_t key = 0;
  std::size_t vertex = 0;
  for (std::size_t i = 0; i < mHeld.size(); ++i) {
    if (!mJoined[i]) continue;
    const Held& record = mHeld[i];
    if (key >= signature.keys.size() || vertex + record.count > signature.vertices.size()) return false;
    if (!SameRecord(record, signature.keys[key], signature.vertices.data() + vertex)) return false;
    ++key;
    vertex += record.count;
  }
  return key == signature.keys.size() && vertex == signature.vertices.size();
}

// Keys, marks and hashes are filled in step, one entry per joined record, and the vertices are
// packed end to end in the same order; Fits and SameAs walk them with one running index each.
void LayerCache::Store(Signature& signature, uint32_t clear, uint32_t resets) const {
  signature.keys.clear();
  signature.marked.clear();
  signature.hashes.clear();
  signature.vertices.clear();
  for (std::size_t i = 0; i < mHeld.size(); ++i) {
    if (!mJoined[i]) continue;
    const Held& record = mHeld[i];
    signature.keys.push_back(KeyOf(record));
    signature.marked.push_back(record.marked);
    signature.hashes.push_back(record.hash);
    signature.vertices.insert(signature.vertices.end(), mVertices.begin() + record.first,
                              mVertices.begin() + record.first + record.count);
  }
  signature.holes = mHoles;
  signature.clear = clear;
  signature.resets = resets;
  signature.valid = true;
}

void LayerCache::Finish(RenderSystem& render) {
  mUsedLastFrame = false;
  Age();
  const bool any = std::any_of(mHeld.begin(), mHeld.end(), [this](const Held& record) { return Joinable(record); });
  if (!mEnabled || !any) {
    DrawAsHeld(render);
    return;
  }
  // The ground under the picture is the frame's clear colour.
  const uint32_t clear = render.mClearColour.ToARGB() | 0xFF000000u;
  const uint32_t resets = render.GetResetCount();
  const bool fits = Fits(mComposed, clear, resets);
  if (fits) {
    // Partition is about to overwrite both, and they are needed again below if the present picture
    // is kept.
    mFitJoined = mJoined;
    mFitHoles = mHoles;
  }
  // What could join now; a new picture when that is more than the one
  // made holds, once it has held still for two frames.
  Partition();
  const auto joined = static_cast<std::size_t>(std::count(mJoined.begin(), mJoined.end(), true));
  // If the picture holds 5 records and 7 could join now, the larger set is first noted in mWaiting
  // while the old picture goes on being drawn; if a later frame finds the same 7, they are
  // composed.
  if (!fits || joined > mComposed.keys.size()) {
    if (SameAs(mWaiting, clear, resets)) {
      mExact = Compose(render, clear, resets);
      ++mCompositions;
    } else {
      Store(mWaiting, clear, resets);
      if (!fits) {
        DrawAsHeld(render);
        return;
      }
      mJoined.swap(mFitJoined);
      mHoles.swap(mFitHoles);
    }
  } else {
    mJoined.swap(mFitJoined);
    mHoles.swap(mFitHoles);
  }
  // A replay is clipped in target pixels, which are logical ones only 1:1.
  if (!mExact || (!mReplay.IsEmpty() && !render.SceneIsOneToOne())) {
    DrawAsHeld(render);
    return;
  }
  std::size_t i = 0;
  // Records ahead of the first joined one lie under the picture and must be drawn before it. The
  // index where this stops tells Replay which ones they were.
  for (; i < mHeld.size() && !mJoined[i]; ++i) DrawHeld(render, mHeld[i]);
  const std::size_t start = i;
  DrawPicture(render);
  if (!mReplay.IsEmpty()) Replay(render, start);
  mOrder.clear();
  for (; i < mHeld.size(); ++i)
    if (!mJoined[i]) mOrder.push_back(i);
  DrawGrouped(render);
  mUsedLastFrame = true;
  Clear();
}

void LayerCache::DrawJoined(RenderSystem& render, int blendKind, uint32_t ground) {
  const float width = static_cast<float>(render.mWidth);
  const float height = static_cast<float>(render.mHeight);
  // Coverage counts in premultiplied steps; colour starts opaque outside
  // the holes and composes with coverage kept in alpha.
  const Blend blend = blendKind == kCoverageKind ? Blend::Premultiplied : Blend::Layer;
  // The ground goes down first, then the holes are cut out of it with Replace, and the layers come
  // last; in any other order the ground or the holes would wipe out layers.
  mScratch.clear();
  AddQuad(mScratch, Rect(0.0f, 0.0f, width, height), Rect(0.0f, 0.0f, 1.0f, 1.0f), ground);
  render.DrawQuadsDirect(nullptr, mScratch.data(), 1, blendKind == kCoverageKind ? blend : Blend::Replace,
                         RenderData::kFilterPoint, RenderData::kAddressClamp);
  mScratch.clear();
  for (const Rect& hole : mHoles) AddQuad(mScratch, hole, Rect(0.0f, 0.0f, 1.0f, 1.0f), kTransparent);
  render.DrawQuadsDirect(nullptr, mScratch.data(), static_cast<unsigned>(mScratch.size() / 4), Blend::Replace,
                         RenderData::kFilterPoint, RenderData::kAddressClamp);

  const Held* batch = nullptr;
  bool oneToOne = true;
  mScratch.clear();
  const auto send = [&] {
    if (!batch || mScratch.empty()) return;
    // Linear filtering is swapped for point only if each record in the batch is one-to-one; a
    // single scaled one keeps linear for the whole batch.
    const int32_t filter = oneToOne && batch->filter == RenderData::kFilterLinear ? RenderData::kFilterPoint
                                                                                   : batch->filter;
    render.DrawQuadsDirect(batch->texture, mScratch.data(), static_cast<unsigned>(mScratch.size() / 4), blend, filter,
                           batch->address);
    mScratch.clear();
  };
  for (std::size_t i = 0; i < mHeld.size(); ++i) {
    if (!mJoined[i]) continue;
    const Held& record = mHeld[i];
    // Blend and primitive need no comparing: Joinable admits nothing but alpha-blended quads, and
    // the pass sets its own blend.
    const bool same = batch && record.texture == batch->texture && record.filter == batch->filter &&
                      record.address == batch->address;
    if (!same) {
      send();
      batch = &record;
      oneToOne = true;
    }
    const RenderVertex* vertices = mVertices.data() + record.first;
    oneToOne = oneToOne && RenderSystem::IsOneToOne(record.texture, vertices, record.count);
    mScratch.insert(mScratch.end(), vertices, vertices + record.count);
  }
  // The loop sends a batch when the next one begins, so the last is still pending here.
  send();
}

// Returns whether the coverage could be read back and classified. On return mJoined and mHoles
// describe the picture just made, possibly with fewer records than on entry, and Finish draws from
// them.
bool LayerCache::Compose(RenderSystem& render, uint32_t clear, uint32_t resets) {
  const unsigned width = render.mWidth;
  const unsigned height = render.mHeight;
  if (!mTarget || mTarget->mWidth != static_cast<float>(width) || mTarget->mHeight != static_cast<float>(height)) {
    mTarget = std::make_unique<Texture>(render.mDevice.get());
    if (!mTarget->CreateRenderTarget(width, height, true)) {
      mTarget.reset();
      return false;
    }
  }
  render.SwitchTarget(mTarget.get());
  bool read = false;
  for (int attempt = 0;; ++attempt) {
    render.mDevice->Clear(kTransparent);
    render.SetShading(Shading::Coverage);
    DrawJoined(render, kCoverageKind, kOpaqueWhite);
    render.SetShading(Shading::Colour);
    render.Flush();
    read = render.mDevice->ReadPixels(mTarget->GetDeviceTexture(), 0, 0, static_cast<int>(width),
                                      static_cast<int>(height), mCoverage);
    read = read && Classify(mCoverage, static_cast<int>(width), static_cast<int>(height));
    // Where two partly transparent layers lie over what moves under the
    // picture, the later ones are kept out of it and drawn as they come;
    // what is left over is drawn layer by layer.
    if (!read || mInexact.empty() || attempt == kMostAttempts || !KeepApartOverInexact()) break;
    Partition();
  }
  // Three megabytes read back once per picture: not kept between pictures.
  std::vector<uint8_t>().swap(mCoverage);
  // Stored even when the read failed: the same records then fit next frame and are drawn as held
  // because mExact is false, instead of being composed again each frame.
  Store(mComposed, clear, resets);
  if (read) {
    render.mDevice->Clear(kTransparent);
    DrawJoined(render, kColourKind, clear);
  }
  render.RestoreSceneTarget();
  return read;
}

// The lowest joined record over a pixel stays and those above it are kept apart. Boxes are tested,
// not the quads inside them, so a record may be kept out without lighting the pixel. If a single
// record overlaps itself there is nothing to keep out, and its pixels are left to Replay.
bool LayerCache::KeepApartOverInexact() {
  bool any = false;
  for (const auto& [x, y] : mInexact) {
    // The pixel's centre: pixel (10, 20) is tested at (10.5, 20.5).
    const float cx = static_cast<float>(x) + 0.5f;
    const float cy = static_cast<float>(y) + 0.5f;
    bool first = true;
    for (std::size_t i = 0; i < mHeld.size(); ++i) {
      if (!mJoined[i] || !mHeld[i].box.Contains(cx, cy)) continue;
      if (first) {
        first = false;
      } else if (!NeverJoins(mHeld[i])) {
        KeepApart(mHeld[i].hash);
        any = true;
      }
    }
  }
  return any;
}

void LayerCache::AddToReplay(int x, int y) {
  const Rect pixel(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1), static_cast<float>(y + 1));
  if (mReplay.IsEmpty()) {
    mReplay = pixel;
    return;
  }
  // One rectangle encloses the pixels found: (3, 5) and (10, 7) give 3, 5 to 11, 8, and the exact
  // pixels between them are redrawn too.
  mReplay = Rect(std::min(mReplay.left, pixel.left), std::min(mReplay.top, pixel.top),
                 std::max(mReplay.right, pixel.right), std::max(mReplay.bottom, pixel.bottom));
}

bool LayerCache::Classify(const std::vector<uint8_t>& coverage, int width, int height) {
  mOpaqueQuads.clear();
  mBlendedQuads.clear();
  mReplay = Rect();
  mInexact.clear();
  if (coverage.size() < static_cast<std::size_t>(width) * height * 4) return false;
  // Runs of blocks of one kind along each row of blocks; a run that repeats
  // the one above it makes that rectangle taller.
  struct Run {
    Kind kind;
    int left, right, top, bottom;
  };
  std::vector<Run> open;
  std::vector<Run> row;
  const auto emit = [&](const Run& run) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const Rect at(static_cast<float>(run.left), static_cast<float>(run.top), static_cast<float>(run.right),
                  static_cast<float>(run.bottom));
    const Rect uv(at.left / w, at.top / h, at.right / w, at.bottom / h);
    AddQuad(run.kind == kOpaque ? mOpaqueQuads : mBlendedQuads, at, uv, kOpaqueWhite);
  };
  for (int top = 0; top < height; top += kBlock) {
    const int bottom = std::min(top + kBlock, height);
    row.clear();
    for (int left = 0; left < width; left += kBlock) {
      const int right = std::min(left + kBlock, width);
      const Kind kind = ClassifyBlock(coverage, width, left, top, right, bottom);
      if (kind == kEmpty) continue;
      // Empty blocks add no run, so the test on right keeps two runs with a gap between them from
      // being joined.
      if (!row.empty() && row.back().kind == kind && row.back().right == left) {
        row.back().right = right;
      } else {
        row.push_back(Run{kind, left, right, top, bottom});
      }
    }
    std::vector<Run> next;
    for (Run& run : row) {
      // A run continues one above only if kind, left and right agree. It then takes over that
      // run's top and removes it from open, so what remains in open has ended and is emitted. Two
      // equal rows of blocks thus give one quad from 0 to 128.
      const auto above = std::find_if(open.begin(), open.end(), [&run](const Run& o) {
        return o.kind == run.kind && o.left == run.left && o.right == run.right;
      });
      if (above != open.end()) {
        run.top = above->top;
        open.erase(above);
      }
      next.push_back(run);
    }
    for (const Run& closed : open) emit(closed);
    open.swap(next);
  }
  // Runs that reach the bottom edge have no row after them to close them.
  for (const Run& closed : open) emit(closed);
  return true;
}

LayerCache::Kind LayerCache::ClassifyBlock(const std::vector<uint8_t>& coverage, int width, int left, int top,
                                           int right, int bottom) {
  bool allOpaque = true;
  bool allEmpty = true;
  // There is no early exit once the kind is known, because the remaining pixels must still be
  // searched for inexact ones.
  for (int y = top; y < bottom; ++y) {
    const uint8_t* pixel = coverage.data() + (static_cast<std::size_t>(y) * width + left) * 4;
    for (int x = left; x < right; ++x, pixel += 4) {
      const bool opaque = pixel[1] >= 128;
      const uint8_t partial = pixel[0];
      // Two partly transparent layers over what lies under the picture
      // round differently composed than blended one by one: such pixels
      // are drawn layer by layer.
      if (!opaque && partial >= 2) {
        AddToReplay(x, y);
        mInexact.emplace_back(x, y);
      }
      allOpaque = allOpaque && opaque;
      allEmpty = allEmpty && !opaque && partial == 0;
    }
  }
  // A single pixel that differs makes the whole block blended: opaque needs each pixel opaque,
  // empty needs each untouched.
  return allOpaque ? kOpaque : allEmpty ? kEmpty : kBlended;
}

void LayerCache::Replay(RenderSystem& render, std::size_t start) {
  // Set before the clear, which would otherwise wipe the picture just drawn outside the rectangle.
  render.SetScissor(&mReplay);
  // From the clear, as the scene began: nothing was drawn before the layers.
  render.mDevice->Clear(render.mClearColour.ToARGB());
  for (std::size_t i = 0; i < mHeld.size(); ++i) {
    // Takes the records under the picture and those in it, in their original order. The rest are
    // left out because Finish draws them afterwards.
    if ((i < start || mJoined[i]) && Overlap(mHeld[i].box, mReplay)) DrawHeld(render, mHeld[i]);
  }
  render.SetScissor(nullptr);
}

void LayerCache::DrawPicture(RenderSystem& render) {
  // Texture coordinates were derived from the same pixel rectangles, so point sampling copies one
  // texel per pixel. The quads do not overlap one another, so the order of the two calls does not
  // matter.
  render.DrawQuadsDirect(mTarget.get(), mOpaqueQuads.data(), static_cast<unsigned>(mOpaqueQuads.size() / 4),
                         Blend::Replace, RenderData::kFilterPoint, RenderData::kAddressClamp);
  render.DrawQuadsDirect(mTarget.get(), mBlendedQuads.data(), static_cast<unsigned>(mBlendedQuads.size() / 4),
                         Blend::Premultiplied, RenderData::kFilterPoint, RenderData::kAddressClamp);
}

}  // namespace Orvik
