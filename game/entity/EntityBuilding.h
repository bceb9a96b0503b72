#pragma once
// A production building on a plot four cells wide: it takes orders, sends
// its worker (a worker boy or a fairy) for the inputs, works for a while and
// hands the products to the worker, who stores them. Eleven kinds share it;
// the kind decides the name of its files, its products, inputs and icons.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/particle/ParticleSystem.h"
#include "engine/util/Rect.h"
#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"
#include "game/entity/BuildingKind.h"
#include "game/entity/Entity.h"
#include "game/entity/PlotPage.h"
#include "game/entity/WorkerPage.h"

namespace Orvik {
class AnimatedSprite;
class Font;
class GuiButton;
class Sprite;
}  // namespace Orvik
class AniMeshContainer;

class EntityBuilding : public Entity {
 public:
  static constexpr int kLevels = 3;
  static constexpr int kDoorOffsets = 5;
  static constexpr float kDoorOpen = 4.0f;
  static constexpr float kDoorSpeed = 8.0f;
  static constexpr float kDecisionPeriod = 0.3f;
  static constexpr int kNoPathDream = 33;

  using Kind = BuildingKind;
  static const Kind* FindKind(uint8_t type);

  // The art of one upgrade level.
  struct BuildingStruct {
    BuildingStruct();
    ~BuildingStruct();
    BuildingStruct(const BuildingStruct&) = delete;
    BuildingStruct& operator=(const BuildingStruct&) = delete;

    std::unique_ptr<AniMeshContainer> mArt;
    uint8_t mBackIndex = 0;  // the meshes before it stand behind the worker
    Orvik::SafeVector<float> mDoorOff{"EntityBuilding::BuildingStruct::mDoorOff"};
    Orvik::AnimatedSprite* mDoor = nullptr;  // the sprite manager's list owns it
    int mDoorMesh = 0;
  };

  EntityBuilding();
  ~EntityBuilding() override;

  using Entity::Load;
  // Level i = 0..2 holds 1, 3 or 5 orders.
  void SetCurrentUpgrade(uint16_t level) override;
  void Load() override;
  // The art of every level, read from the kind's script and art files.
  void Load(const std::string& name);
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;
  void DrawFront() override;
  void DrawHintArrow() override;

  // Mode 0 the door cell, mode 1 the storehouse when the next order's
  // inputs wait there.
  bool GetTargetCell(TargetCell* out, uint8_t mode) override;
  // The worker taking an order into work starts its batch; a refund ends a
  // batch that has not started yet.
  bool RemoveOrder(uint8_t index, bool refund) override;

  // A fresh left press on the hovered building: the worker page when the
  // worker was clicked, else the building page.
  bool OnClick() override;
  void ChangeGui() override;
  // The GUI manager's click message of this frame, by element name.
  void OnPanelButton() override;
  // What a click on the named panel element does; false when nothing did.
  bool OnPanelElement(const std::string& name);
  // The sale board of a plot for sale, else the clickable area; a hit asks
  // for the building's hint.
  bool HitTest(const Orvik::Vector2& point) override;
  // Where the upgrade effect goes from mPos.
  Orvik::Vector2 GetOffseForUpgradePS() const;
  // "Hint" + the kind's hint name + "BuyTable" for sale, else + the level.
  std::string GetHintName() const;

  // The base record, then the building's state and its art's clocks: a
  // value out of its range fails the reader and changes nothing of the
  // building, its base included.
  struct Record {
    Entity::Record mBase;
    float mFade = 0.0f;
    float mFadeRate = 0.0f;
    float mProgress = 0.0f;
    uint8_t mForSale = 0;
    float mDoor = 0.0f;
    float mDoorRate = 0.0f;
    float mTickTime = 0.0f;
    uint8_t mUpArtPlaying = 0;
    float mFireProgress = 0.0f;
    float mWorkTime = 0.0f;
    int32_t mBatchLeft = 0;
    float mUpArtTime = 0.0f;
    float mArtTime = 0.0f;
    uint8_t mArtLoop = 0;

    template <class Stream>
    void ReadWrite(Stream& s);
  };
  void Save(Orvik::BinaryWriter& file) override;
  void Load(Orvik::BinaryReader& file) override;
  Record MakeRecord();
  bool FitsRecord(const Record& record) const;
  void ApplyRecord(const Record& record);

  const Kind* GetKind() const { return FindKind(mTypeCode); }
  // Whether the worker is hired.
  bool HasWorker() const;
  bool WorkerIsFairy() const;
  // The art of the current level, or null.
  BuildingStruct* CurrentLevel();

  float mOffHRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  std::unique_ptr<AniMeshContainer> mUpArt;
  Orvik::SafeVector<std::unique_ptr<BuildingStruct>> mLevels{"EntityBuilding::mLevels"};
  std::array<Orvik::Sprite*, 2> mProgressSprites{};  // the sprite manager's list owns them
  Orvik::AnimatedSprite* mIconsSprite = nullptr;
  Orvik::Vector2 mPanelPos;
  float mFade = 0.0f;
  float mFadeRate = 0.0f;
  float mProgress = 0.0f;
  Orvik::Rect mProgressRect;
  uint8_t mForSale = 0;
  float mDoor = 0.0f;
  float mDoorRate = 0.0f;
  Orvik::Font* mFont = nullptr;
  Orvik::AnimatedSprite* mBoard = nullptr;
  Orvik::Vector2 mBoardPos;
  uint16_t mProductCode = 0;
  Orvik::Rect mBuyRect;
  float mTickTime = 0.0f;
  uint8_t mUpArtPlaying = 0;
  // The sparkle of a finished batch over the progress panel.
  std::unique_ptr<Orvik::ParticleSystem> mCompletedPS;
  float mFireProgress = -1.0f;
  std::unique_ptr<AniMeshContainer> mTableArt;
  Orvik::SafeVector<Orvik::AnimatedSprite*> mWorkSprites{"EntityBuilding::mWorkSprites"};
  float mWorkTime = 0.0f;
  AniMeshContainer* mHintArrow = nullptr;  // owned
  int32_t mBatchLeft = -1;

 private:
  // How the building's two pages look.
  static PlotPage::Layout PlotLayout(const Kind& kind);
  WorkerPage::Look WorkerLook() const;

  void SetCompletedActive(bool on);
  void UpdateFiring(float dt);
  void UpdateWorking(float dt);
  void UpdateArt(float dt);
  void GetFirstBuy(float dt);
  void AnimateWork(float dt);
};
