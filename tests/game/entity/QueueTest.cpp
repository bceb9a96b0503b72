// The production queue: paying for an order, refunding a cancelled one with
// its coin, cancelling by a scripted click on an icon, and the row of five
// slots read back from the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/render/TextureManager.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTaskManager.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/game/MoneyAnimation.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "game/util/GameFlags.h"
#include "tests/engine/drawables/DrawableWorld.h"
#include "tests/game/game/PixelChecks.h"
#include "tests/support/ScriptedInput.h"

namespace {

// Goods are numbered from 84 in the cost table, so the carrot is entry 0 and the juice entry 5.
constexpr uint8_t kJuice = 89;
constexpr uint8_t kCarrot = 84;

// A building's queue that counts its panel refreshes and the removals that
// reach it through the virtual slot.
class Building : public Entity {
 public:
  Building() { SetType(TE_JUICER); }
  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override { ++mPanels; }
  void OnPanelButton() override {}
  // The index is noted before the base class decides, so a refused removal is recorded as well.
  bool RemoveOrder(uint8_t index, bool refund) override {
    mRemoved.push_back(index);
    return Entity::RemoveOrder(index, refund);
  }
  int mPanels = 0;
  std::vector<uint8_t> mRemoved;
};

// A level with its money, coins and costs; the queue stands at (100, 500).
class Queue : public testing::Test {
 protected:
  // AddOrder and RemoveOrder reach money and coins through the level, so it is given its coin
  // animation before the building is made.
  Queue() {
    mCoins = new MoneyAnimation();
    mLevel.Add("MoneyAnimation", mCoins, true);
    mLevel.mMoneyAnimation = mCoins;
    mBuilding = std::make_unique<Building>();
    mBuilding->mIconPos = Orvik::Vector2(100.0f, 500.0f);
  }
  LevelTaskInfo& Task() { return *mLevel.mTaskInfo; }
  uint16_t Price(uint8_t good) const { return mCosts.GetTaskCost(good - 84); }

  // Declared first and so destroyed last, after the level and the building; the building, declared
  // last, goes before the level it uses.
  TestSupport::AssertionRecorder mReports;
  TableCost mCosts;
  Level mLevel;
  MoneyAnimation* mCoins = nullptr;
  std::unique_ptr<Building> mBuilding;
};

TEST_F(Queue, MoneyEqualToThePricePaysAndLeavesNothing) {
  // With a price of zero the payment below would prove nothing.
  ASSERT_GT(Price(kJuice), 0);
  Task().mMoney = Price(kJuice);
  EXPECT_TRUE(mBuilding->AddOrder(kJuice));
  EXPECT_EQ(Task().mMoney, 0);
  EXPECT_EQ(mBuilding->mOrders, (Orvik::SafeVector<uint8_t>{kJuice}));
}

TEST_F(Queue, OneShortRefusesAndChangesNothing) {
  // One below the price is the nearest refusal, the other side of the boundary in the test above.
  Task().mMoney = Price(kJuice) - 1;
  EXPECT_FALSE(mBuilding->AddOrder(kJuice));
  EXPECT_EQ(Task().mMoney, Price(kJuice) - 1);
  EXPECT_TRUE(mBuilding->mOrders.empty());
}

TEST_F(Queue, CapacityOneRefusesASecondOrderWhateverTheMoney) {
  Task().mMoney = 100000;
  // Money is plentiful, so the second refusal can come from the capacity alone, and it must not
  // charge.
  mBuilding->mCapacity = 1;
  EXPECT_TRUE(mBuilding->AddOrder(kJuice));
  EXPECT_FALSE(mBuilding->AddOrder(kJuice));
  EXPECT_EQ(mBuilding->mOrders.size(), 1u);
  EXPECT_EQ(Task().mMoney, 100000 - Price(kJuice));
}

TEST_F(Queue, AnUnpricedGoodTakesASlotForNothing) {
  Task().mMoney = 0;
  // Good 200 has no price, so it is accepted with no money, and cancelling it with a refund pays
  // nothing back.
  EXPECT_TRUE(mBuilding->AddOrder(200));
  EXPECT_EQ(mBuilding->GetOrder(0), 200);
  // Reading past the last order gives 0 and is not an error.
  EXPECT_EQ(mBuilding->GetOrder(5), 0);
  EXPECT_TRUE(mBuilding->RemoveOrder(0, true));
  EXPECT_EQ(Task().mMoney, 0);
}

TEST_F(Queue, RefundPaysBackAndItsCoinRisesFromTheSlot) {
  Task().mMoney = 100000;
  for (uint8_t good : {kCarrot, kCarrot, kJuice}) ASSERT_TRUE(mBuilding->AddOrder(good));
  const int32_t before = Task().mMoney;
  // Cleared after the orders are placed, so the count below belongs to the removal alone.
  mBuilding->mPanels = 0;
  EXPECT_TRUE(mBuilding->RemoveOrder(2, true));
  EXPECT_EQ(Task().mMoney, before + Price(kJuice));
  ASSERT_EQ(mCoins->mCoins.size(), 1u);
  EXPECT_FLOAT_EQ(mCoins->mCoins.front().x, 100.0f + 28.0f);
  EXPECT_FLOAT_EQ(mCoins->mCoins.front().y, 500.0f);
  EXPECT_EQ(mCoins->mCoins.front().text, std::to_string(Price(kJuice)));
  EXPECT_EQ(mBuilding->mPanels, 1);
  // Two orders are left, at 0 and 1, so the index that worked a moment ago is now refused.
  EXPECT_FALSE(mBuilding->RemoveOrder(2, true)) << "past the end";
  // The worker's take: no money, no coin, no panel.
  EXPECT_TRUE(mBuilding->RemoveOrder(0, false));
  EXPECT_EQ(mCoins->mCoins.size(), 1u);
  // Of carrot, carrot, juice, the juice went first and then the front carrot, which leaves one.
  EXPECT_EQ(mBuilding->mOrders, (Orvik::SafeVector<uint8_t>{kCarrot}));
}

// The frame is the good less an offset that changes at the gaps: 79 for 84 to 112, 81 for 115 to
// 117, 82 for 119 to 124, and 124 for 126 to 128. Goods in the gaps or outside the ranges give 0,
// the open slot's frame.
TEST(QueueIcons, FramesFollowTheGoods) {
  const std::vector<std::pair<int, uint16_t>> cases = {
      {83, 0}, {84, 5}, {112, 33}, {113, 0}, {114, 0}, {115, 34}, {117, 36}, {118, 0},
      {119, 37}, {124, 42}, {125, 0}, {126, 2}, {128, 4}, {129, 0}, {0, 0}};
  for (const auto& [good, frame] : cases)
    EXPECT_EQ(EntityTaskManager::GetIconFrame(static_cast<uint8_t>(good)), frame) << "good " << good;
}

// Clicks on the row, through the real input manager.
class QueueClicks : public Queue {
 protected:
  // Scripted input outlives a single test, so it is reset on the way in as well as on the way out.
  QueueClicks() {
    TestSupport::ScriptedInput::Reset();
    mTasks.Register(mBuilding.get());
    Task().mMoney = 100000;
  }
  ~QueueClicks() override {
    // The pause flag is global; clearing it here covers a test that ends while paused.
    gGamePaused = false;
    TestSupport::ScriptedInput::Reset();
  }
  // Moves the mouse, presses the button fresh and runs the manager's update.
  void Click(float x, float y) {
    TestSupport::ScriptedInput::MoveMouse(x, y);
    // The release gets an input update of its own, so the next one sees a new press even if the
    // button was left down by an earlier click.
    TestSupport::ScriptedInput::SetLeftButton(false);
    mInput.Update();
    TestSupport::ScriptedInput::SetLeftButton(true);
    mInput.Update();
    mTasks.Update(0.0f);
  }

  Orvik::InputManager mInput;
  EntityTaskManager mTasks;
};

TEST_F(QueueClicks, TheThirdIconOfTwoOrdersRemovesNothing) {
  mBuilding->AddOrder(kCarrot);
  mBuilding->AddOrder(kJuice);
  // Slots are 23 wide, so the third begins at 146 and this click lands at 156, inside a slot with
  // no order.
  Click(100 + 46 + 10, 510);
  EXPECT_EQ(mBuilding->mOrders.size(), 2u);
  EXPECT_TRUE(mBuilding->mRemoved.empty());
}

TEST_F(QueueClicks, TheSharedColumnCancelsOneOrderOnly) {
  for (uint8_t good : {kCarrot, kJuice, kCarrot}) mBuilding->AddOrder(good);
  // Column 123 is the right edge of slot 0 and the left edge of slot 1. The later order wins, and
  // the search must stop there or the first would be cancelled too.
  Click(100 + 23, 500);
  EXPECT_EQ(mBuilding->mRemoved, (std::vector<uint8_t>{1}));
  EXPECT_EQ(mBuilding->mOrders, (Orvik::SafeVector<uint8_t>{kCarrot, kCarrot}));
}

TEST_F(QueueClicks, HeldOrPausedClicksCancelNothing) {
  mBuilding->AddOrder(kCarrot);
  Click(110, 510);
  mTasks.Update(0.0f);  // the same press, still held
  EXPECT_EQ(mBuilding->mRemoved, (std::vector<uint8_t>{0}));
  // The first click emptied the queue, so the paused click needs an order that it could wrongly
  // remove.
  mBuilding->AddOrder(kCarrot);
  gGamePaused = true;
  Click(110, 510);
  EXPECT_EQ(mBuilding->mOrders.size(), 1u);
}

// Frame k of the test sheet is one colour: open slot green, closed slot
// blue, every good's icon a red of its own.
TestSupport::Rgba FrameColour(int frame) {
  if (frame == 0) return {0, 255, 0, 255};
  if (frame == 1) return {0, 0, 255, 255};
  // Red grows by 4 a frame: the carrot's frame 5 gives 60, the juice's frame 10 gives 80, and the
  // last, 42, gives 208, still within a byte.
  return {40 + 4 * frame, 0, 0, 255};
}

// One row of 43 frames, 23 pixels square, which covers frames 0 to 42; x / 23 tells which frame a
// pixel belongs to.
std::string IconSheet() {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 43 * 23; ++x) {
      const TestSupport::Rgba c = FrameColour(x / 23);
      rgba.insert(rgba.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255});
    }
  return TestSupport::EncodePng(43 * 23, 23, rgba);
}

TEST(QueuePixels, TwoOrdersAtCapacityThreeShowOrdersOpenAndClosedSlots) {
  TestSupport::DrawableWorld world(true);
  ASSERT_TRUE(world.Gl().Ok()) << world.Gl().Error();
  world.Write("icons.png", IconSheet());
  world.Write("guibuilding.lua",
              "BuildingTaskList = { Image = \"icons.png\", Animation = { FramesCols = 43, FramesRows = 1, NumFrames = 43 } }\n");
  TestSupport::ScriptedInput::Reset();
  Orvik::InputManager input;
  // The mouse is kept far from the row, so the first drawing has no hovered icon.
  TestSupport::ScriptedInput::MoveMouse(1000, 10);
  input.Update();
  SaveLoadManager registry;
  Building building;
  building.mIconPos = Orvik::Vector2(200.0f, 300.0f);
  building.mCapacity = 3;
  // Set directly and not through AddOrder, since this test has no level to pay from.
  building.mOrders = {kJuice, kCarrot};
  EntityTaskManager tasks;
  tasks.Load();
  tasks.Register(&building);
  Orvik::Texture* target = Orvik::_GetTextureManager()->CreateRenderTexture("target");
  ASSERT_NE(target, nullptr);
  // An opaque black background lets a pixel outside the row be told from a slot.
  world.Render().mClearColour = Orvik::Colour(0, 0, 0, 1);
  auto draw = [&] {
    world.Render().BeginFrame();
    world.Render().BeginScene(target);
    tasks.Draw();
    world.Render().EndScene();
  };
  draw();
  // Two orders, then the one free slot within the capacity of three, then two closed slots beyond
  // it.
  const int frames[5] = {EntityTaskManager::GetIconFrame(kJuice), EntityTaskManager::GetIconFrame(kCarrot), 0, 1, 1};
  for (int slot = 0; slot < 5; ++slot)
    EXPECT_PRED2(NearColour, world.Gl().PixelAt(target, 200 + 23 * slot + 11, 311), FrameColour(frames[slot]))
        << "slot " << slot;
  // The row ends at 200 + 5 * 23 = 315, and this reads three pixels beyond it.
  EXPECT_PRED2(NearColour, world.Gl().PixelAt(target, 200 + 23 * 5 + 3, 311), (TestSupport::Rgba{0, 0, 0, 255}))
      << "five slots only";

  // The hovered order is drawn again, added on top.
  TestSupport::ScriptedInput::MoveMouse(200 + 23 + 5, 305);
  input.Update();
  draw();
  const TestSupport::Rgba plain = FrameColour(frames[1]);
  // The carrot's red is 60 when drawn once, so the second, added drawing must lift it above 80;
  // the slot beside it stays as it was.
  EXPECT_GT(world.Gl().PixelAt(target, 200 + 23 + 11, 311).r, plain.r + 20);
  EXPECT_PRED2(NearColour, world.Gl().PixelAt(target, 200 + 11, 311), FrameColour(frames[0]));
  TestSupport::ScriptedInput::Reset();
}

}  // namespace
