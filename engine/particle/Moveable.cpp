/*
 * Moves a position along a line of points at a set velocity. Each point carries a key, its place
 * on the path's own scale, and Update advances a time along that scale and blends between the two
 * points around it. Keys built from distances make the velocity a true speed; keys given in the
 * script let each leg take its own time.
 */
#include "engine/particle/Moveable.h"

#include <cmath>

#include "engine/log/ReportAssertion.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"

namespace Orvik {

namespace {
constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Util\\Moveable";

float Distance(float x0, float y0, float x1, float y1) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

Moveable::Moveable() : mKeys("Moveable::KeyFrame") {}

// The key is the distance travelled so far: points (0, 0), (3, 4) and (3, 10) get keys 0, 5 and
// 11.
void Moveable::AddPoint(const Vector2& point) {
  float key = 0.0f;
  if (!mKeys.empty()) {
    const KeyFrame& last = mKeys.back();
    key = last.key + Distance(last.x, last.y, point.x, point.y);
  }
  mKeys.push_back({point.x, point.y, key});
}

void Moveable::ClearPoints() { mKeys.clear(); }

// Runs front to back because each key builds on the one just renewed. The first key is kept, and
// key steps read from List3 are replaced by distances.
void Moveable::RecalcKeys() {
  for (std::size_t i = 1; i < mKeys.size(); ++i) {
    const KeyFrame& previous = mKeys[static_cast<unsigned>(i - 1)];
    KeyFrame& current = mKeys[static_cast<unsigned>(i)];
    current.key = previous.key + Distance(previous.x, previous.y, current.x, current.y);
  }
}

// List2 wins when both lists are present. Either list replaces the points held so far; with
// neither, they stay.
void Moveable::LoadData(const LuaObject& table) {
  LuaStackGuard guard(table.GetState());
  table.ReadNumber("Velocity", mVelocity);
  bool loop = false;
  if (table.ReadFlag("Loop", loop, FlagRule::EqualsOne)) mLoop = loop ? 1 : 0;

  const LuaObject list2 = table.GetField("List2");
  if (list2.IsTable()) {
    ClearPoints();
    list2.ForEachPair([this](const LuaObject&, const LuaObject& entry) {
      Vector2 point;
      if (entry.IsTable() && entry.GetFloat2(point.x, point.y)) AddPoint(point);
    });
    return;
  }
  const LuaObject list3 = table.GetField("List3");
  if (list3.IsTable()) {
    ClearPoints();
    list3.ForEachPair([this](const LuaObject&, const LuaObject& entry) {
      KeyFrame frame;
      // Steps of 0, 10 and 5 are stored as keys 0, 10 and 15.
      if (!entry.IsTable() || !entry.GetFloat3(frame.x, frame.y, frame.key)) return;
      // The third number is the key step from the previous point.
      if (!mKeys.empty()) frame.key += mKeys.back().key;
      mKeys.push_back(frame);
    });
  }
}

// The guard and the table are declared after the script, so they are destroyed before it.
void Moveable::LoadFromFile(const std::string& file, const std::string& tableName) {
  LuaScript script;
  script.DoFile(file, true);
  LuaStackGuard guard(script.GetState());
  const LuaObject table = script.GetGlobal(tableName);
  if (table.IsTable()) LoadData(table);
}

Vector2 Moveable::GetValue(uint16_t index) const {
  if (index > mKeys.size()) Verify(false, kModule, kSource, "index>size (Moveable::GetValue)", 202);
  const KeyFrame& frame = mKeys[index];
  return {frame.x, frame.y};
}

float Moveable::GetKey(uint16_t index) const {
  if (index > mKeys.size()) Verify(false, kModule, kSource, "index>size (Moveable::GetKey)", 216);
  return mKeys[index].key;
}

// Returns false, leaving position untouched, when there are no points or a path that does not loop
// has ended.
bool Moveable::Update(float dt, Vector2& position) {
  if (mKeys.empty()) return false;
  mTime += mVelocity * dt;

  const std::size_t count = mKeys.size();
  const KeyFrame* keys = mKeys.data();
  std::size_t current = 0;
  // Picks the last key not beyond mTime, so of points with equal keys the later one counts. With
  // keys 0, 5 and 11 and time 8, the leg starts at key 5 and t is 3 / 6 = 0.5.
  for (std::size_t i = 0; i < count; ++i) {
    if (keys[i].key <= mTime) current = i;
  }

  if (keys[count - 1].key <= mTime) {
    if (!mLoop) {
      // Held at the last key so that time does not run on and later calls end here too.
      mTime = keys[count - 1].key;
      return false;
    }
    // The wrap frame still shows the last point.
    mTime = 0.0f;
  }

  // At the last point both ends are the same, so the differences are zero and t has no effect,
  // even after the wrap has reset the time.
  const std::size_t next = current + 1 < count ? current + 1 : current;
  float span = keys[next].key - keys[current].key;
  if (span == 0.0f) span = 1.0f;
  const float t = (mTime - keys[current].key) / span;
  position.x = keys[current].x + (keys[next].x - keys[current].x) * t;
  position.y = keys[current].y + (keys[next].y - keys[current].y) * t;
  return true;
}

void Moveable::CopyTo(Moveable& target) const {
  target.ClearPoints();
  for (std::size_t i = 0; i < mKeys.size(); ++i) {
    const KeyFrame& frame = mKeys.data()[i];
    const float key = target.mKeys.empty() ? frame.key : target.mKeys.back().key + frame.key;
    target.mKeys.push_back({frame.x, frame.y, key});
  }
  // The time reached is copied too, so the target does not start from time 0 unless this path
  // stands there.
  target.mTime = mTime;
  target.mVelocity = mVelocity;
  target.mLoop = mLoop;
}

}  // namespace Orvik
