#pragma once
// One figure's player of one animation set: switches animations by name,
// advances the play time and poses the lent skeleton; at the end of a cycle
// the owner moves to where the root bone went.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/util/Vector2.h"
#include "game/records/SaveLoadObject.h"

namespace Orvik {
class Skeleton;
}
class PersAnimation;

class PersAnimatedManager : public SaveLoadObject {
 public:
  static constexpr std::size_t kNameBytes = 50;

  PersAnimatedManager(int32_t setId, const std::string& file, Orvik::Vector2* owner);
  // Gives the skeleton back to the set's pool.
  ~PersAnimatedManager() override;
  PersAnimatedManager(const PersAnimatedManager&) = delete;
  PersAnimatedManager& operator=(const PersAnimatedManager&) = delete;

  // True when it switched; the current one keeps running.
  bool SetAnimation(std::string_view name);
  std::string GetCurrentName() const;
  // The same without a copy; empty without an animation.
  std::string_view CurrentName() const;
  // True when the animation completed a cycle; direction 0 or 1 moves the
  // owner along x, any other along y.
  bool Update(float dt, uint8_t direction);
  // The bone of that name, the last of it; -1 when none.
  int32_t FindBone(const std::string& name) const;
  void DrawBones();

  // Name (50 bytes), owner x and y, play time; a loaded player starts its
  // animation again from the beginning. The name must end within its
  // field and be empty or one of the set's; the position must lie on the
  // screen widened by 128 on every side; the time must be a number, not
  // below 0.
  struct Record {
    std::array<uint8_t, kNameBytes> mName{};
    float mX = 0.0f;
    float mY = 0.0f;
    float mTime = 0.0f;

    template <class Stream>
    void ReadWrite(Stream& s);
    // Whether the name bytes end within the field.
    bool Named() const;
    std::string Name() const;
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord() const;
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  Orvik::Skeleton* mSkeleton = nullptr;
  Orvik::Vector2* mOwner = nullptr;
  PersAnimation* mCurrent = nullptr;
  std::unique_ptr<PersAnimation> mState;
  uint8_t mMirror = 0;
  int32_t mSetId = 0;
};
