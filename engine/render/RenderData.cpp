/*
 * Owns an array of vertices together with the texture pointer and draw settings that go with it.
 * Copies get their own array but point to the same texture, which is not released here. Moves hand
 * the array over and leave the source with none. Array and count change together, and SetData
 * checks both before it writes.
 */
#include "engine/render/RenderData.h"

#include <algorithm>
#include <utility>

#include "engine/log/ReportAssertion.h"

namespace Orvik {

namespace {
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

RenderVertex* NewVertices(unsigned count) {
  // No array is made for a count of 0; SetData then reports the null pointer.
  if (count == 0) return nullptr;
  RenderVertex* vertices = new RenderVertex[count];
  for (unsigned i = 0; i < count; ++i) vertices[i].diffuse = kOpaqueWhite;
  return vertices;
}
}  // namespace

RenderData::RenderData(unsigned count) { Allocate(count); }

RenderData::~RenderData() { delete[] mVertexData; }

RenderData::RenderData(const RenderData& other)
    : mVertexCount(other.mVertexData ? other.mVertexCount : 0),
      mTexture(other.mTexture),
      mPrimitive(other.mPrimitive),
      mBlendMode(other.mBlendMode),
      mFilter(other.mFilter),
      mAddressMode(other.mAddressMode) {
  if (other.mVertexData && mVertexCount) {
    mVertexData = new RenderVertex[mVertexCount];
    std::copy(other.mVertexData, other.mVertexData + mVertexCount, mVertexData);
  }
}

RenderData& RenderData::operator=(const RenderData& other) {
  if (this != &other) {
    // The new array is filled before the old one is deleted, so a failed allocation leaves this
    // object unchanged.
    RenderData copy(other);
    *this = std::move(copy);
  }
  return *this;
}

RenderData::RenderData(RenderData&& other) noexcept
    : mVertexData(std::exchange(other.mVertexData, nullptr)),
      mVertexCount(std::exchange(other.mVertexCount, 0u)),
      mTexture(other.mTexture),
      mPrimitive(other.mPrimitive),
      mBlendMode(other.mBlendMode),
      mFilter(other.mFilter),
      mAddressMode(other.mAddressMode) {}

RenderData& RenderData::operator=(RenderData&& other) noexcept {
  // Without this test a self-move would delete the very array it is about to keep.
  if (this != &other) {
    delete[] mVertexData;
    mVertexData = std::exchange(other.mVertexData, nullptr);
    mVertexCount = std::exchange(other.mVertexCount, 0u);
    mTexture = other.mTexture;
    mPrimitive = other.mPrimitive;
    mBlendMode = other.mBlendMode;
    mFilter = other.mFilter;
    mAddressMode = other.mAddressMode;
  }
  return *this;
}

// Old vertices are not carried over, and pointers taken from `mVertexData` earlier are no longer
// valid.
void RenderData::Allocate(unsigned count) {
  delete[] mVertexData;
  mVertexData = NewVertices(count);
  mVertexCount = count;
}

void RenderData::SetData(unsigned index, float x, float y, float z, float u, float v) {
  if (!mVertexData) {
    Verify(false, "Orvik.dll", "Source\\Render\\RenderData", "mVertexData==NULL (RenderData::SetData)", 31);
    return;
  }
  // Indices start at 0, so a quad of four accepts 0 to 3.
  if (index >= mVertexCount) {
    Verify(false, "Orvik.dll", "Source\\Render\\RenderData", "RenderData::SetData (index>=mVertexCount)", 36);
    return;
  }
  RenderVertex& vertex = mVertexData[index];
  vertex.x = x;
  vertex.y = y;
  vertex.z = z;
  // Overwrites any colour set before, so colours belong after the last SetData.
  vertex.diffuse = kOpaqueWhite;
  vertex.u = u;
  vertex.v = v;
}

}  // namespace Orvik
