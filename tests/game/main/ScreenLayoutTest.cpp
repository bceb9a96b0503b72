// Every screen and window the player meets, each looked at whole: no text
// runs out of its box, no picture lies partly over another of its window
// or over a text, no button shows a placeholder for its picture, no field
// object reaches into the HUD, past the screen's edge or over another. One
// case per level walks its map hint, its task window and its HUD in one
// game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/gui/GuiContainer.h"
#include "engine/render/JpegImage.h"
#include "engine/render/PngImage.h"
#include "game/game/Bk01.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiButton.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/FarmPanel.h"
#include "game/gui/GameGuiManager.h"
#include "game/game/Level.h"
#include "game/gui/GamePanel.h"
#include "game/records/TypeEntity.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"
#include "game/gui/EducationHolder.h"
#include "game/main/Main.h"
#include "tests/support/GameScreens.h"
#include "tests/support/LayoutWalk.h"
#include "tests/support/PlayerView.h"
#include "tests/support/ScreenLayout.h"

namespace {

// A level with its tutorial off, so that no tip holds the panel.
bool ToLevelWithoutTips(TestSupport::GameDriver& game, int level) {
  if (!game.Start()) return false;
  game.TheMain().mEducation->mEnabled = 0;
  return TestSupport::ToLevel(game, level);
}

bool ToFirstLevelWithoutTips(TestSupport::GameDriver& game) { return ToLevelWithoutTips(game, 1); }

void ExpectTidy(TestSupport::GameDriver& game, const std::string& name) {
  for (const std::string& fault : TestSupport::LayoutFaults(game)) ADD_FAILURE() << name << ": " << fault;
}

TEST(ScreenLayout, ScreensWithoutALevel) {
  TestSupport::AssertionRecorder reports;
  std::vector<std::string> seen;
  const std::vector<std::string> missed = TestSupport::WalkFixedScreens([&](TestSupport::GameDriver& game, const std::string& name) {
    seen.push_back(name);
    ExpectTidy(game, name);
  });
  EXPECT_TRUE(missed.empty()) << missed.size() << " not reached, the first " << missed.front();
  EXPECT_EQ(seen.size(), TestSupport::FixedScreens().size());
}

class LevelLayout : public testing::TestWithParam<int> {};

TEST_P(LevelLayout, MapHintTaskWindowAndHud) {
  TestSupport::AssertionRecorder reports;
  int seen = 0;
  const std::vector<std::string> missed =
      TestSupport::WalkLevel(GetParam(), [&](TestSupport::GameDriver& game, const std::string& name) {
        ++seen;
        ExpectTidy(game, name);
      });
  for (const std::string& name : missed) ADD_FAILURE() << name << " not reached";
  EXPECT_EQ(seen, 3);
}

// The gardener's tab after the bed's: as many upgrade dots as he has steps,
// drawn as the HUD draws three, not the bed's five.
TEST(ScreenLayout, TheGardenersTabShowsHisOwnUpgradeDots) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(ToFirstLevelWithoutTips(game));
  const auto found = Level::Instance()->mEntityManager->mEntities.find(TE_GARDEN);
  ASSERT_NE(found, Level::Instance()->mEntityManager->mEntities.end());
  auto* garden = dynamic_cast<EntityGarden*>(found->second);
  ASSERT_NE(garden, nullptr);
  GamePanel& panel = *GamePanel::Instance();
  // The bed's tab, then the gardener's, as the tabs' clicks show them.
  garden->mPanelTab = 0;
  garden->ChangeGui();
  ASSERT_TRUE(game.Step(2));
  garden->mPanelTab = 1;
  garden->ChangeGui();
  ASSERT_TRUE(game.Step(2));
  const int x = GamePanel::kDotsX;
  const int y = GamePanel::kDotsY;
  const std::vector<uint8_t> shown = game.ReadPicture(x, y, 16, 80);
  panel.mUpgradeCount = 3;
  ASSERT_TRUE(game.Step(2));
  EXPECT_EQ(shown, game.ReadPicture(x, y, 16, 80)) << "three dots for the gardener's three steps";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

// Each farm object's sub-panel, as laid out: tidy, and every tab its picture
// has carries a name (the one-tab plank of the well and the rope too).
TEST(ScreenLayout, EverySubPanelIsTidyAndNamesItsTabs) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(ToFirstLevelWithoutTips(game));
  GamePanel& panel = *GamePanel::Instance();
  // The tabs of the two planks in "panel.png", from the panel's corner.
  const Orvik::Rect kFirstTab(0, 0, 186, 40);
  const Orvik::Rect kSecondTab(190, 0, 358, 40);
  for (uint16_t index = 1; index < GamePanel::kSubPanels; ++index) {
    panel.ShowPanel(index);
    ASSERT_TRUE(game.Step(2));
    Orvik::GuiContainer* shown = panel.CurrentPanel();
    ASSERT_NE(shown, nullptr) << index;
    SCOPED_TRACE("sub-panel " + std::to_string(index) + " " + shown->mName);
    ExpectTidy(game, shown->mName);
    std::vector<Orvik::Rect> tabs;
    if (shown->mSrcRect.top == 0.0f) tabs = {kFirstTab};
    if (shown->mSrcRect.top == 136.0f) tabs = {kFirstTab, kSecondTab};
    for (const Orvik::Rect& tab : tabs) {
      const Orvik::Rect on(tab.left + shown->mPos.x, tab.top + shown->mPos.y, tab.right + shown->mPos.x,
                           tab.bottom + shown->mPos.y);
      bool named = false;
      for (const Orvik::GuiElement* child : shown->mChildren) {
        const auto* text = dynamic_cast<const Orvik::GuiText*>(child);
        if (!text || !text->mVisible) continue;
        const Orvik::Rect glyphs = TestSupport::GlyphBounds(*text);
        named = named || (!glyphs.IsEmpty() && glyphs.left >= on.left && glyphs.right <= on.right &&
                          glyphs.top >= on.top && glyphs.bottom <= on.bottom);
      }
      EXPECT_TRUE(named) << "the tab at " << tab.left << " has no name on it";
    }
  }
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

// Sails turn on mills: under each hub the first farm's picture shows a
// tower, not sky.
TEST(ScreenLayout, EverySetOfMillSailsTurnsOnATower) {
  std::ifstream file(std::filesystem::path(MEDIA_DIR) / "bk1.jpg", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::unique_ptr<Orvik::JpegImage> picture = Orvik::DecodeJpeg(bytes.data(), bytes.size());
  ASSERT_TRUE(picture);
  for (int i = 0; i < 3; ++i) {
    const Orvik::Vector2 hub = Bk01::SailHub(i);
    const int x = static_cast<int>(hub.x);
    const int y = static_cast<int>(hub.y) + 20;
    ASSERT_TRUE(x >= 0 && x < picture->mWidth && y >= 0 && y < picture->mHeight) << i;
    const uint32_t pixel = picture->mPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->mWidth) + static_cast<std::size_t>(x)];
    const int r = static_cast<int>(pixel & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF), b = static_cast<int>(pixel >> 16 & 0xFF);
    EXPECT_TRUE(std::abs(r - 220) < 16 && std::abs(g - 210) < 16 && std::abs(b - 190) < 16)
        << "sail " << i << " at " << x << "," << y << " turns over " << r << "," << g << "," << b;
  }
}

std::string FileBytes(const std::string& name) {
  std::ifstream file(std::filesystem::path(MEDIA_DIR) / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A buyer's count ("2/3") lies on its bubble's white, clear of the bubble's
// edge and of the wished good's picture, for every good and every count.
TEST(ScreenLayout, ABuyersCountSitsInsideItsBubbleBesideItsWish) {
  const std::string bubbleBytes = FileBytes("chardream.png");
  const std::string numberBytes = FileBytes("dreamnum.png");
  const std::unique_ptr<Orvik::PngImage> bubbles = Orvik::DecodePng(bubbleBytes.data(), bubbleBytes.size());
  const std::unique_ptr<Orvik::PngImage> numbers = Orvik::DecodePng(numberBytes.data(), numberBytes.size());
  ASSERT_TRUE(bubbles && numbers);
  // The bubble's frames of 96 x 64, eight a row; the count's of 40 x 18,
  // the promised units in the top row, "/" and the wished in the second,
  // both drawn at (49, 36) of the bubble.
  constexpr int kBubbleW = 96, kBubbleH = 64, kNumberW = 40, kNumberH = 18, kAtX = 49, kAtY = 36;
  const int goodsFrames[] = {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
  auto pixel = [](const Orvik::PngImage& image, int x, int y) {
    return &image.mPixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.mWidth) + static_cast<std::size_t>(x)) * 4];
  };
  for (int frame : goodsFrames) {
    const int bx = frame % 8 * kBubbleW;
    const int by = frame / 8 * kBubbleH;
    ASSERT_LE(by + kBubbleH, bubbles->mHeight);
    int stray = 0;
    std::string first;
    for (int row = 0; row < 2; ++row)
      for (int count = 0; count < 5; ++count)
        for (int y = 0; y < kNumberH; ++y)
          for (int x = 0; x < kNumberW; ++x) {
            if (pixel(*numbers, count * kNumberW + x, row * kNumberH + y)[3] < 128) continue;
            const uint8_t* under = pixel(*bubbles, bx + kAtX + x, by + kAtY + y);
            if (under[3] >= 200 && under[0] >= 230 && under[1] >= 230 && under[2] >= 230) continue;
            if (stray++ == 0)
              first = "count " + std::to_string(count) + " row " + std::to_string(row) + " at " +
                      std::to_string(kAtX + x) + "," + std::to_string(kAtY + y);
          }
    EXPECT_EQ(stray, 0) << "bubble frame " << frame << ": the count's ink off the bubble's white, first " << first;
  }
}

// Where the ground floor's objects stand (the storehouse, the shop's open
// stall, the yard's buildings) each farm picture is whole: no river or pond
// shows through behind them.
TEST(ScreenLayout, NoWaterShowsBehindTheYardsObjects) {
  for (int background = 1; background <= 4; ++background) {
    const std::string bytes = FileBytes("bk" + std::to_string(background) + "_a.jpg");
    const std::unique_ptr<Orvik::JpegImage> alpha = Orvik::DecodeJpeg(bytes.data(), bytes.size());
    ASSERT_TRUE(alpha) << background;
    int holes = 0;
    for (int y = 446; y <= 598 && y < alpha->mHeight; ++y)
      for (int x = 0; x < alpha->mWidth; ++x)
        holes += (alpha->mPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(alpha->mWidth) + static_cast<std::size_t>(x)] & 0xFF) < 240;
    EXPECT_EQ(holes, 0) << "bk" << background << ".jpg lets water through in the yard's rows";
  }
}

// The storehouse lights up under the mouse and while its window is open;
// once the window is closed and the mouse has gone, it looks as before.
TEST(ScreenLayout, TheStorehouseGoesDarkOnceItsWindowHasClosed) {
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(TestSupport::ScreenNamed("StorehouseShop")->reach(game));
  const EntityStorehouse& house = *Level::Instance()->GetStorehouse();
  const Orvik::Rect& r = house.mRect;
  ASSERT_TRUE(TestSupport::ClickElement(game, "StoreShop_Cancel"));
  ASSERT_TRUE(game.StepUntil([&] { return game.TheMain().GetGameGuiManager()->GetCurrentId() == GMT_NONE; }, 120));
  game.MoveMouse(900, 250);
  ASSERT_TRUE(game.Step(30));
  EXPECT_NE(house.mHover, 1);
  EXPECT_NE(house.mHover, 2);
  EXPECT_NE(house.mClicked, 1);
  const std::vector<uint8_t> after = game.ReadPicture(static_cast<int>(r.left), static_cast<int>(r.top),
                                                      static_cast<int>(r.Width()), static_cast<int>(r.Height()));
  // Lit, the house draws itself a second time added over itself.
  game.MoveMouse(static_cast<int>((r.left + r.right) / 2), static_cast<int>((r.top + r.bottom) / 2));
  ASSERT_TRUE(game.Step(3));
  EXPECT_NE(after, game.ReadPicture(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.Width()),
                                    static_cast<int>(r.Height())))
      << "under the mouse it lights up";
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

// The field check sees what a player sees of an object put where it does
// not belong: level 1's well moved past the screen's left edge, under the
// goal plate, onto the mill.
struct MovedWell {
  const char* name;
  Orvik::Vector2 at;
  const char* fault;
};

void PrintTo(const MovedWell& c, std::ostream* os) { *os << c.name; }

class FieldCheck : public testing::TestWithParam<MovedWell> {};

TEST_P(FieldCheck, NamesTheWellWhereAPlayerSeesItOutOfPlace) {
  const MovedWell& c = GetParam();
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(ToFirstLevelWithoutTips(game));
  auto found = Level::Instance()->mEntityManager->mEntities.find(TE_WATERWELL);
  ASSERT_NE(found, Level::Instance()->mEntityManager->mEntities.end());
  for (const std::string& fault : TestSupport::LayoutFaults(game)) ADD_FAILURE() << "before the move: " << fault;
  found->second->mPos = c.at;
  ASSERT_TRUE(game.Step(2));
  std::string named;
  for (const std::string& fault : TestSupport::LayoutFaults(game))
    if (fault.find("object of kind 14 ") != std::string::npos && fault.find(c.fault) != std::string::npos) named = fault;
  EXPECT_FALSE(named.empty()) << "no fault names the well as " << c.fault;
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FieldCheck,
    testing::Values(MovedWell{"PastTheLeftEdge", {-40.0f, 400.0f}, "is cut by the screen's edge"},
                    MovedWell{"UnderTheGoalPlate", {60.0f, 90.0f}, "lies under the HUD's"},
                    MovedWell{"OntoTheMill", {100.0f, 400.0f}, "overlap by"}),
    [](const auto& info) { return std::string(info.param.name); });

// A click on each thing for sale of levels 3 and 4 (the rope, the garden
// plot, the juice press's plot) shows its buy button with its picture.
TEST(ScreenLayout, EveryBuyButtonShowsItsPicture) {
  TestSupport::AssertionRecorder reports;
  const char* const kBuyButtons[] = {"TABROPE_BUY", "TABGARDEN_BUY", "TABBUILDING_BUY"};
  std::set<std::string> shown;
  for (int number : {3, 4}) {
    TestSupport::GameDriver game;
    ASSERT_TRUE(ToLevelWithoutTips(game, number)) << number;
    std::vector<Clickable*> forSale;
    for (const auto& [kind, entity] : Level::Instance()->mEntityManager->mEntities) {
      const auto* garden = dynamic_cast<const EntityGarden*>(entity);
      const auto* building = dynamic_cast<const EntityBuilding*>(entity);
      const auto* rope = dynamic_cast<const EntityRope*>(entity);
      if ((garden && garden->mForSale) || (building && building->mForSale) || (rope && !rope->mPoints.empty()))
        forSale.push_back(entity);
    }
    ASSERT_FALSE(forSale.empty()) << "level " << number;
    for (Clickable* object : forSale)
      for (const auto& [part, area] : TestSupport::PlayerView::AreasOf(*object)) {
        ASSERT_TRUE(game.Click(static_cast<int>((area.left + area.right) / 2), static_cast<int>((area.top + area.bottom) / 2)));
        ASSERT_TRUE(game.Step(2));
        for (const char* name : kBuyButtons)
          if (const Orvik::GuiButton* buy = FarmPanel::Button(name); buy && buy->mVisible) shown.insert(name);
        ExpectTidy(game, "level " + std::to_string(number) + " after a click on part " + std::to_string(part));
      }
  }
  EXPECT_EQ(shown, (std::set<std::string>{"TABROPE_BUY", "TABGARDEN_BUY", "TABBUILDING_BUY"}));
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelLayout, testing::Range(1, TestSupport::kCampaignLevels + 1),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
