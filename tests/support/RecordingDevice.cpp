/*
 * Textures get their names from a counter and stay in a map until destroyed, while both draw calls
 * go through one helper that snapshots the states in force.
 */
#include "tests/support/RecordingDevice.h"

namespace TestSupport {

// An empty size returns 0 and uses up no name. Null pixels leave mPixels empty; a 2 by 3 picture
// copies 2 * 3 * 4 = 24 bytes.
unsigned RecordingDevice::CreateTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0) return 0;
  TextureRecord record{width, height, false, {}};
  if (rgba) record.mPixels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
  const unsigned name = mNextTexture++;
  mTextures[name] = std::move(record);
  return name;
}

unsigned RecordingDevice::CreateRenderTarget(int width, int height) {
  const unsigned name = CreateTexture(width, height, nullptr);
  if (name) mTextures[name].mRenderTarget = true;
  return name;
}

void RecordingDevice::DestroyTexture(unsigned texture) {
  mTextures.erase(texture);
  mDestroyed.push_back(texture);
}

bool RecordingDevice::SetRenderTarget(unsigned texture) {
  // Zero passes unchecked. The count test comes first because indexing the map with an unknown
  // name would insert an empty record.
  if (texture && (!mTextures.count(texture) || !mTextures[texture].mRenderTarget)) return false;
  mTarget = texture;
  return true;
}

void RecordingDevice::Record(bool lines, const Orvik::RenderVertex* vertices, unsigned count,
                             unsigned vertexCount) {
  DrawCall call;
  call.mLines = lines;
  call.mCount = count;
  call.mTexture = mTexture;
  call.mTarget = mTarget;
  call.mBlend = mBlend;
  call.mFilter = mFilter;
  call.mAddress = mAddress;
  // Copied, so the record outlives the caller's buffer.
  call.mVertices.assign(vertices, vertices + vertexCount);
  mDraws.push_back(std::move(call));
}

void RecordingDevice::DrawQuads(const Orvik::RenderVertex* vertices, unsigned quadCount) {
  // Three quads copy 12 vertices, while mCount stays 3.
  Record(false, vertices, quadCount, quadCount * 4);
}

void RecordingDevice::DrawLines(const Orvik::RenderVertex* vertices, unsigned lineCount) {
  Record(true, vertices, lineCount, lineCount * 2);
}

}  // namespace TestSupport
