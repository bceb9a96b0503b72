/*
 * Deforms a mesh's grid over time by blending between key frames read from a script table. Loading
 * turns each list entry into a time and one point per grid cell count, dropping incomplete
 * entries. Update then advances the clock, finds the two keys around it and writes the blended
 * points straight into mGrid. The base mesh loads first, because the frames are measured against
 * its cell counts.
 */
#include "engine/render/AnimatedMesh.h"

#include "engine/log/LogManager.h"
#include "engine/render/AnimationTiming.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaStackGuard.h"

namespace Orvik {

AnimatedMesh::AnimatedMesh(const std::string& scriptFile, const std::string& tableName) {
  // One run of the file serves both readers, so a missing file is reported once.
  ReadScriptTable(scriptFile, tableName, [this](const LuaObject& table) {
    Mesh::LoadData(table);
    LoadData(table);
  });
}

AnimatedMesh::AnimatedMesh(const LuaObject& table) {
  if (!table.IsTable()) return;
  Mesh::LoadData(table);
  LoadData(table);
}

AnimatedMesh::~AnimatedMesh() = default;

void AnimatedMesh::LoadData(const LuaObject& table) {
  LuaStackGuard guard(table.GetState());
  const LuaObject animation = table.GetField("Animation");
  if (!animation.IsTable()) return;
  const LuaObject list = animation.GetField("FramesList");
  if (!list.IsTable()) return;

  // Frames already held are replaced only once both tables are found; an early return above leaves
  // them alone.
  mMeshFrames.clear();
  const int pointCount = static_cast<int>(mNumsCellX) * mNumsCellY;
  // Counted as read, not as kept: a frame missing its last point costs
  // as much to read as a whole one.
  std::size_t pointsRead = 0;
  bool cut = false;
  int listed = 0;
  list.ForEachItem([&](int, const LuaObject& entry) {
    ++listed;
    if (!entry.IsTable() || cut) return;
    // Tested before any point is read, so a frame that lands exactly on the limit still loads;
    // later entries are only counted for the log.
    if (pointsRead + static_cast<std::size_t>(pointCount) > kMaxFramePoints) {
      cut = true;
      return;
    }
    MeshFrame frame;
    const LuaObject time = entry.GetItem(1);
    if (time.IsNumber()) frame.mTime = time.ToNumber();
    frame.mPoints.reserve(static_cast<std::size_t>(pointCount));
    // Item 1 is the time, so point k sits at items 2k and 2k+1: point 3 is items 6 and 7.
    for (int k = 1; k <= pointCount; ++k) {
      LuaStackGuard pointGuard(entry.GetState());
      const LuaObject x = entry.GetItem(2 * k);
      const LuaObject y = entry.GetItem(2 * k + 1);
      // One missing point already rules the frame out.
      if (!x.IsNumber() || !y.IsNumber()) break;
      frame.mPoints.emplace_back(x.ToNumber(), y.ToNumber());
    }
    pointsRead += frame.mPoints.size();
    if (static_cast<int>(frame.mPoints.size()) != pointCount) {
      // Applying it would read past its points; the animation goes on without it.
      LogManager::LogAlways("ERROR cr=%i,s=%f", pointCount, static_cast<double>(frame.mPoints.size()));
      return;
    }
    mMeshFrames.push_back(std::move(frame));
  });
  if (cut) {
    LogManager::LogAlways("Mesh key frames cut to %i of %i (%i points each)", static_cast<int>(mMeshFrames.size()),
                          listed, pointCount);
  }
}

// Update indexes both frames by mGrid's size, so a frame of another size must not reach its loop.
bool AnimatedMesh::FitsGrid(const MeshFrame& frame) const {
  return HasGrid() && frame.mPoints.size() == mGrid.size();
}

bool AnimatedMesh::Update(float dt) {
  if (mMeshFrames.empty()) return true;
  auto timeOf = [](const MeshFrame& frame) { return frame.mTime; };

  mTime += dt;
  KeySpan span = FindKeySpan(mMeshFrames, mTime, timeOf);
  const std::size_t last = mMeshFrames.size() - 1;
  // Looping restarts at exactly 0, dropping any time run past the last key.
  if (span.from == last && mLoop) {
    mTime = 0.0f;
    span = FindKeySpan(mMeshFrames, mTime, timeOf);
  }

  const MeshFrame& a = mMeshFrames[span.from];
  const MeshFrame& b = mMeshFrames[span.to];
  if (!FitsGrid(a) || !FitsGrid(b)) return true;
  for (std::size_t k = 0; k < mGrid.size(); ++k) {
    // With x going from 10 to 20 and a fraction of 0.25, the grid gets 12.5.
    mGrid[k].x = a.mPoints[k].x + span.fraction * (b.mPoints[k].x - a.mPoints[k].x);
    mGrid[k].y = a.mPoints[k].y + span.fraction * (b.mPoints[k].y - a.mPoints[k].y);
  }
  // False once both ends of the span are the same key, with nothing left to blend.
  return span.to != span.from;
}

}  // namespace Orvik
