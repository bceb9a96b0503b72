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

// The picture is sorted into blocks this many pixels wide and high.
constexpr int kBlock = 32;
constexpr uint32_t kTransparent = 0x00000000u;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

enum BlendKind { kCoverageKind, kColourKind };

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Bottom-left, bottom-right, top-right, top-left, as the device takes them.
void AddQuad(std::vector<RenderVertex>& out, const Rect& at, const Rect& uv, uint32_t colour) {
  out.push_back(RenderVertex{at.left, at.bottom, 0.5f, colour, uv.left, uv.bottom});
  out.push_back(RenderVertex{at.right, at.bottom, 0.5f, colour, uv.right, uv.bottom});
  out.push_back(RenderVertex{at.right, at.top, 0.5f, colour, uv.right, uv.top});
  out.push_back(RenderVertex{at.left, at.top, 0.5f, colour, uv.left, uv.top});
}

template <class T>
bool SameBytes(const std::vector<T>& stored, const T* data, std::size_t count) {
  return stored.size() == count && (count == 0 || std::memcmp(stored.data(), data, count * sizeof(T)) == 0);
}

}  // namespace

LayerCache::LayerCache() = default;

LayerCache::~LayerCache() = default;

void LayerCache::Hold(Texture* texture, int32_t primitive, int32_t blend, int32_t filter, int32_t address,
                      const RenderVertex* vertices, uint32_t count, bool still) {
  Held record;
  record.texture = texture;
  record.primitive = primitive;
  record.blend = blend;
  record.filter = filter;
  record.address = address;
  record.first = static_cast<uint32_t>(mVertices.size());
  record.count = count;
  record.still = still;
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
  mHeld.push_back(record);
}

bool LayerCache::Uses(const Texture* texture) const {
  return std::any_of(mHeld.begin(), mHeld.end(), [texture](const Held& record) { return record.texture == texture; });
}

void LayerCache::Clear() {
  mHeld.clear();
  mVertices.clear();
}

void LayerCache::DrawHeld(RenderSystem& render, const Held& record) {
  render.Append(record.texture, record.primitive, record.blend, record.filter, record.address,
                mVertices.data() + record.first, record.count);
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

LayerCache::Key LayerCache::KeyOf(const Held& record) {
  return Key{reinterpret_cast<uint64_t>(record.texture), record.texture ? record.texture->GetSerial() : 0u,
             record.primitive, record.blend, record.filter, record.address, record.count};
}

bool LayerCache::SameRecord(const Held& record, const Key& key, const RenderVertex* vertices) const {
  const Key now = KeyOf(record);
  return std::memcmp(&now, &key, sizeof(Key)) == 0 &&
         std::memcmp(vertices, mVertices.data() + record.first, record.count * sizeof(RenderVertex)) == 0;
}

bool LayerCache::NeverJoins(const Held& record) const {
  std::size_t vertex = 0;
  for (const Key& key : mNeverJoin.keys) {
    if (SameRecord(record, key, mNeverJoin.vertices.data() + vertex)) return true;
    vertex += key.count;
  }
  return false;
}

void LayerCache::KeepApart(const Held& record) {
  if (NeverJoins(record)) return;
  mNeverJoin.keys.push_back(KeyOf(record));
  mNeverJoin.vertices.insert(mNeverJoin.vertices.end(), mVertices.begin() + record.first,
                             mVertices.begin() + record.first + record.count);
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
      KeepApart(record);
      joins = false;
    }
    if (joins) {
      mJoined[i] = true;
      started = true;
    } else if (!started) {
      AddHole(record);
    } else if (record.count > 0) {
      mPassed.push_back(record.box);
    }
  }
}

bool LayerCache::Fits(const Signature& signature, uint32_t clear, uint32_t resets) {
  if (!signature.valid || signature.clear != clear || signature.resets != resets) return false;
  mJoined.assign(mHeld.size(), false);
  mHoles.clear();
  mPassed.clear();
  std::size_t key = 0;
  std::size_t vertex = 0;
  for (std::size_t i = 0; i < mHeld.size(); ++i) {
    const Held& record = mHeld[i];
    const bool next = key < signature.keys.size() && Joinable(record) &&
                      vertex + record.count <= signature.vertices.size() &&
                      SameRecord(record, signature.keys[key], signature.vertices.data() + vertex);
    if (next) {
      if (key > 0 && Passes(record.box)) {
        KeepApart(record);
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
  return key == signature.keys.size() && mHoles == signature.holes;
}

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

void LayerCache::Store(Signature& signature, uint32_t clear, uint32_t resets) const {
  signature.keys.clear();
  signature.vertices.clear();
  for (std::size_t i = 0; i < mHeld.size(); ++i) {
    if (!mJoined[i]) continue;
    const Held& record = mHeld[i];
    signature.keys.push_back(KeyOf(record));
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
  const bool any = std::any_of(mHeld.begin(), mHeld.end(), [this](const Held& record) { return Joinable(record); });
  if (!mEnabled || !any) {
    DrawAsHeld(render);
    return;
  }
  // The ground under the picture is the frame's clear colour.
  const uint32_t clear = render.mClearColour.ToARGB() | 0xFF000000u;
  const uint32_t resets = render.GetResetCount();
  if (!Fits(mComposed, clear, resets)) {
    Partition();
    if (!SameAs(mWaiting, clear, resets)) {
      // Changed this frame: composed once it holds still.
      Store(mWaiting, clear, resets);
      DrawAsHeld(render);
      return;
    }
    Store(mComposed, clear, resets);
    mExact = Compose(render);
    ++mCompositions;
  }
  // A replay is clipped in target pixels, which are logical ones only 1:1.
  if (!mExact || (!mReplay.IsEmpty() && !render.SceneIsOneToOne())) {
    DrawAsHeld(render);
    return;
  }
  std::size_t i = 0;
  for (; i < mHeld.size() && !mJoined[i]; ++i) DrawHeld(render, mHeld[i]);
  const std::size_t start = i;
  DrawPicture(render);
  if (!mReplay.IsEmpty()) Replay(render, start);
  for (; i < mHeld.size(); ++i)
    if (!mJoined[i]) DrawHeld(render, mHeld[i]);
  mUsedLastFrame = true;
  Clear();
}

void LayerCache::DrawJoined(RenderSystem& render, int blendKind, uint32_t ground) {
  const float width = static_cast<float>(render.mWidth);
  const float height = static_cast<float>(render.mHeight);
  // Coverage counts in premultiplied steps; colour starts opaque outside
  // the holes and composes with coverage kept in alpha.
  const Blend blend = blendKind == kCoverageKind ? Blend::Premultiplied : Blend::Layer;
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
    const int32_t filter = oneToOne && batch->filter == RenderData::kFilterLinear ? RenderData::kFilterPoint
                                                                                   : batch->filter;
    render.DrawQuadsDirect(batch->texture, mScratch.data(), static_cast<unsigned>(mScratch.size() / 4), blend, filter,
                           batch->address);
    mScratch.clear();
  };
  for (std::size_t i = 0; i < mHeld.size(); ++i) {
    if (!mJoined[i]) continue;
    const Held& record = mHeld[i];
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
  send();
}

bool LayerCache::Compose(RenderSystem& render) {
  const unsigned width = render.mWidth;
  const unsigned height = render.mHeight;
  if (!mTarget || mTarget->mWidth != static_cast<float>(width) || mTarget->mHeight != static_cast<float>(height)) {
    mTarget = std::make_unique<Texture>(render.mDevice.get());
    if (!mTarget->CreateRenderTarget(width, height, true)) {
      mTarget.reset();
      return false;
    }
  }
  const uint32_t clear = mComposed.clear;
  render.SwitchTarget(mTarget.get());
  render.mDevice->Clear(kTransparent);
  render.SetShading(Shading::Coverage);
  DrawJoined(render, kCoverageKind, kOpaqueWhite);
  render.SetShading(Shading::Colour);
  render.Flush();
  const bool read = render.mDevice->ReadPixels(mTarget->GetDeviceTexture(), 0, 0, static_cast<int>(width),
                                               static_cast<int>(height), mCoverage);
  const bool exact = read && Classify(mCoverage, static_cast<int>(width), static_cast<int>(height));
  if (exact) {
    render.mDevice->Clear(kTransparent);
    DrawJoined(render, kColourKind, clear);
  } else {
    LogManager::LogAlways("Still layers drawn one by one: composed, they would change pixels");
  }
  render.RestoreSceneTarget();
  return exact;
}

void LayerCache::AddToReplay(int x, int y) {
  const Rect pixel(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1), static_cast<float>(y + 1));
  if (mReplay.IsEmpty()) {
    mReplay = pixel;
    return;
  }
  mReplay = Rect(std::min(mReplay.left, pixel.left), std::min(mReplay.top, pixel.top),
                 std::max(mReplay.right, pixel.right), std::max(mReplay.bottom, pixel.bottom));
}

bool LayerCache::Classify(const std::vector<uint8_t>& coverage, int width, int height) {
  mOpaqueQuads.clear();
  mBlendedQuads.clear();
  mReplay = Rect();
  if (coverage.size() < static_cast<std::size_t>(width) * height * 4) return false;
  enum Kind { kEmpty, kOpaque, kBlended };
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  for (int top = 0; top < height; top += kBlock) {
    const int bottom = std::min(top + kBlock, height);
    Kind runKind = kEmpty;
    int runStart = 0;
    const auto endRun = [&](int end) {
      if (runKind == kEmpty || end <= runStart) return;
      const Rect at(static_cast<float>(runStart), static_cast<float>(top), static_cast<float>(end),
                    static_cast<float>(bottom));
      const Rect uv(at.left / w, at.top / h, at.right / w, at.bottom / h);
      AddQuad(runKind == kOpaque ? mOpaqueQuads : mBlendedQuads, at, uv, kOpaqueWhite);
    };
    for (int left = 0; left < width; left += kBlock) {
      const int right = std::min(left + kBlock, width);
      bool allOpaque = true;
      bool allEmpty = true;
      for (int y = top; y < bottom; ++y) {
        const uint8_t* pixel = coverage.data() + (static_cast<std::size_t>(y) * width + left) * 4;
        for (int x = left; x < right; ++x, pixel += 4) {
          const bool opaque = pixel[1] >= 128;
          const uint8_t partial = pixel[0];
          // Two partly transparent layers over what lies under the picture
          // round differently composed than blended one by one: such
          // pixels are drawn layer by layer.
          if (!opaque && partial >= 2) AddToReplay(x, y);
          allOpaque = allOpaque && opaque;
          allEmpty = allEmpty && !opaque && partial == 0;
        }
      }
      const Kind kind = allOpaque ? kOpaque : allEmpty ? kEmpty : kBlended;
      if (kind != runKind) {
        endRun(left);
        runKind = kind;
        runStart = left;
      }
    }
    endRun(width);
  }
  return true;
}

void LayerCache::Replay(RenderSystem& render, std::size_t start) {
  render.SetScissor(&mReplay);
  // From the clear, as the scene began: nothing was drawn before the layers.
  render.mDevice->Clear(render.mClearColour.ToARGB());
  for (std::size_t i = 0; i < mHeld.size(); ++i) {
    if ((i < start || mJoined[i]) && Overlap(mHeld[i].box, mReplay)) DrawHeld(render, mHeld[i]);
  }
  render.SetScissor(nullptr);
}

void LayerCache::DrawPicture(RenderSystem& render) {
  render.DrawQuadsDirect(mTarget.get(), mOpaqueQuads.data(), static_cast<unsigned>(mOpaqueQuads.size() / 4),
                         Blend::Replace, RenderData::kFilterPoint, RenderData::kAddressClamp);
  render.DrawQuadsDirect(mTarget.get(), mBlendedQuads.data(), static_cast<unsigned>(mBlendedQuads.size() / 4),
                         Blend::Premultiplied, RenderData::kFilterPoint, RenderData::kAddressClamp);
}

}  // namespace Orvik
