#pragma once
// The production queues of the level's objects: draws each as a row of five
// 23-pixel slots (its orders, its open slots, its closed slots) next to its
// object, and cancels an order with a refund when the player clicks its icon.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/Singleton.h"
#include "engine/util/Vector2.h"
#include "game/util/Blank.h"

namespace Orvik {
class AnimatedSprite;
}
class EntityTask;

class EntityTaskManager : public Blank, public Orvik::Singleton<EntityTaskManager> {
 public:
  static constexpr int kSlots = 5;
  static constexpr float kSlotWidth = 23.0f;
  static constexpr uint16_t kOpenFrame = 0;
  static constexpr uint16_t kClosedFrame = 1;

  EntityTaskManager() = default;
  ~EntityTaskManager() override;
  EntityTaskManager(const EntityTaskManager&) = delete;
  EntityTaskManager& operator=(const EntityTaskManager&) = delete;

  // The icon's frame of an ordered good; 0 for goods no queue takes.
  static uint16_t GetIconFrame(uint8_t good);
  // The slot of a queue under the point: the box the highlight uses.
  static bool InSlot(const Orvik::Vector2& iconPos, int slot, const Orvik::Vector2& point);

  // Kept in registration order for drawing and clicks; never removed.
  void Register(EntityTask* task) { mTasks.push_back(task); }

  void Load() override;
  void Start() override {}
  // A fresh press on an order's icon cancels that one order, refunded.
  bool Update(Real eltime) override;
  void Draw() override;

  std::vector<EntityTask*> mTasks;  // not owned
  std::string mName;                // unused
  Orvik::AnimatedSprite* mSprite = nullptr;  // the sprite manager owns it

 private:
  static Orvik::Vector2 MousePosition();
  void DrawIcon(uint16_t frame, const Orvik::Vector2& iconPos, int slot, bool highlight);
};

EntityTaskManager* _GetEntityTaskManager();
