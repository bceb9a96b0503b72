/*
 * Compares two frame records as raw bytes and empties a record.
 */
#include "engine/platform/FrameRecord.h"

#include <cstring>

namespace Orvik::Platform {

bool FrameRecord::SameAs(const FrameRecord& other) const {
  // Two empty vectors match by size alone: their data() may be null, which memcmp must not be
  // given.
  const auto same = [](const auto& a, const auto& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
  };
  return same(commands, other.commands) && same(vertices, other.vertices) && same(matrices, other.matrices);
}

void FrameRecord::Clear() {
  commands.clear();
  vertices.clear();
  matrices.clear();
}

}  // namespace Orvik::Platform
