// The hint manager, stepped frame by frame in the game's order (the update,
// then the screen's requests): a hover hint comes up after its delay, is
// opaque a tenth of a second later and goes with the update after a frame
// without requests;
// a request that stops early leaves nothing behind, also while others go
// on; a tutorial tip pushes a hover hint aside, comes up after its delay
// less 1.1 s and keeps hover requests out until nobody asks for it; an
// unknown name is reported once. The three hint files load
// in order, the first definition of a name wins, and the character hints
// keep their list order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gui/FontManager.h"
#include "engine/render/AnimatedSprite.h"
#include "game/util/HintManager.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

constexpr const char* kSkin = R"(
hintCorners = { Image = "skin.png", Animation = { FramesCols = 4, FramesRows = 1 } }
function Skinned(delay)
  return { windowStyle = { Image = "skin.png", SrcRect = {0, 0, 30, 30}, WinSize = {100, 50}, AngleScrSize = {10, 10} },
           data = { delay = delay } }
end
)";

class HintManagerTest : public testing::Test {
 protected:
  HintManagerTest() {
    mWorld.Write("skin.png", TestSupport::QuarterPng());
    mWorld.Write("gamehint.lua", std::string(kSkin) + R"(
      HintList = { "Hover", "Other", "Tip" }
      Hover = Skinned() Other = Skinned() Tip = Skinned()
    )");
    mWorld.Write("characterhint.lua", std::string(kSkin) + R"(
      HintList = { "Zed", "Alpha", "Hover", {}, 7 }
      Zed = Skinned() Alpha = Skinned() Hover = Skinned(5) _G["7"] = Skinned()
    )");
    mWorld.Write("maphint.lua", std::string(kSkin) + R"(
      HintList = { "Map1", "Bare" }
      Map1 = Skinned() Bare = { data = { delay = 1 } }
    )");
    mHints.LoadAll();
  }

  // One frame: the manager's update, then whatever the screen asks for.
  void Frame(const std::vector<std::pair<const char*, int>>& requests = {}) {
    mHints.Update(kStep);
    for (const auto& [name, priority] : requests) mHints.Show(name, priority, Orvik::Vector2(100, 100));
  }
  void Frames(int count, const std::vector<std::pair<const char*, int>>& requests = {}) {
    for (int i = 0; i < count; ++i) Frame(requests);
  }
  static int FramesFor(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }

  HintManager::HintEntry& Entry(const char* name) { return mHints.mEntries.at(name); }
  bool Showing(const char* name) { return mHints.mCurrent == &Entry(name); }
  float Opacity() { return mHints.mCurrent ? HintManager::Opacity(mHints.mCurrent->wait) : 0.0f; }

  TestSupport::DrawableWorld mWorld;
  HintManager mHints;
};

TEST_F(HintManagerTest, FilesLoadInOrderFirstDefinitionWinsCharacterNamesKeepTheirOrder) {
  std::vector<std::string> names;
  for (const auto& [name, entry] : mHints.mEntries) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"7", "Alpha", "Hover", "Map1", "Other", "Tip", "Zed"}))
      << "a hint without a skin is left out";
  EXPECT_FLOAT_EQ(Entry("Hover").hint->mDelay, 2.0f) << "\"GameHint.lua\" defined it first";
  const std::vector<std::string> characters{"Zed", "Alpha", "Hover", "7"};
  EXPECT_EQ(std::vector<std::string>(mHints.mCharacterHints.begin(), mHints.mCharacterHints.end()), characters);
  mHints.Load("maphint.lua", false);
  mHints.Load("characterhint.lua", true);
  EXPECT_EQ(std::vector<std::string>(mHints.mCharacterHints.begin(), mHints.mCharacterHints.end()), characters);
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
  EXPECT_TRUE(mWorld.Logged("File error: maphint.lua gives the hint Bare no windowStyle; it is left out"));
}

TEST_F(HintManagerTest, HoverHintUpAfterItsDelayOpaqueATenthLaterGoneAFrameAfterTheLastRequest) {
  int frames = 0;
  while (!mHints.mCurrent && frames < 1000) {
    Frame({{"Hover", 1}});
    ++frames;
  }
  ASSERT_TRUE(Showing("Hover"));
  // Asked for since the first frame, counted from the second.
  EXPECT_NEAR((frames - 1) * kStep, 2.0f, 1.5f * kStep) << "up at 2.0 s";
  EXPECT_FLOAT_EQ(Opacity(), 0.0f);
  Frames(FramesFor(0.1f) - 1, {{"Hover", 1}});
  EXPECT_LT(Opacity(), 1.0f);
  Frame({{"Hover", 1}});
  EXPECT_NEAR(Opacity(), 1.0f, 1e-4f) << "opaque 0.1 s later";
  Frames(30, {{"Hover", 1}});
  EXPECT_FLOAT_EQ(Opacity(), 1.0f) << "the fade stops at full";

  Frame();
  EXPECT_TRUE(Showing("Hover")) << "asked for in the frame before";
  Frame();
  EXPECT_EQ(mHints.mCurrent, nullptr) << "taken off after one frame without a request";
  EXPECT_EQ(Entry("Hover").requested, 0);
  EXPECT_FLOAT_EQ(Entry("Hover").wait, 0.0f);
}

TEST_F(HintManagerTest, RequestStoppedEarlyLeavesNoTrace) {
  Frames(FramesFor(1.5f), {{"Hover", 1}});
  Frames(2);
  EXPECT_EQ(Entry("Hover").requested, 0);
  EXPECT_FLOAT_EQ(Entry("Hover").wait, 0.0f);
  Frames(FramesFor(1.5f), {{"Hover", 1}});
  EXPECT_EQ(mHints.mCurrent, nullptr) << "the wait starts again from nothing";
  Frames(FramesFor(0.6f), {{"Hover", 1}});
  EXPECT_TRUE(Showing("Hover"));
}

TEST_F(HintManagerTest, TipReplacesAHoverHintAndKeepsHoverRequestsOut) {
  Frames(FramesFor(2.2f), {{"Hover", 1}});
  ASSERT_TRUE(Showing("Hover"));
  // The mouse stays on the object while the tutorial asks for its tip.
  const std::vector<std::pair<const char*, int>> both{{"Tip", 2}, {"Hover", 1}, {"Other", 1}};
  Frame(both);
  EXPECT_EQ(mHints.mCurrent, nullptr);
  EXPECT_EQ(mHints.mPriority, 2);
  EXPECT_FLOAT_EQ(Entry("Tip").wait, HintManager::kTipHeadStart);
  Frames(FramesFor(0.85f), both);
  EXPECT_EQ(mHints.mCurrent, nullptr) << "the tip waits its delay less 1.1 s";
  Frames(FramesFor(0.1f), both);
  EXPECT_TRUE(Showing("Tip"));
  Frames(FramesFor(1.0f), both);
  EXPECT_TRUE(Showing("Tip"));
  for (const char* hover : {"Hover", "Other"}) {
    EXPECT_EQ(Entry(hover).requested, 0) << hover << ": ignored while the tip waited and showed";
    EXPECT_FLOAT_EQ(Entry(hover).wait, 0.0f) << hover;
  }

  Frame({{"Tip", 1}});
  EXPECT_TRUE(Showing("Tip")) << "asked for again at a lower priority, it stays";
  Frames(2);
  EXPECT_EQ(mHints.mCurrent, nullptr) << "no longer asked for";
  EXPECT_EQ(mHints.mPriority, 1);
  Frames(FramesFor(2.1f), {{"Hover", 1}});
  EXPECT_TRUE(Showing("Hover")) << "hover hints count again";
}

// A request stops while another goes on: the mouse moves from one object
// to the next, or the tutorial moves past its tip (or holds it back) while
// the mouse rests on an object. What nobody asks for any more goes at once,
// waiting or shown, with the priority a tip raised, and the hint asked for
// now comes up after its own two seconds.
struct StoppedRequestCase {
  const char* label;
  const char* stopped;
  int priority;
  float asked;  // seconds it was asked for beside the hover hint
};

class StoppedRequest : public HintManagerTest, public testing::WithParamInterface<StoppedRequestCase> {};

TEST_P(StoppedRequest, LeavesTheHintAskedForNowToComeUp) {
  const StoppedRequestCase& c = GetParam();
  Frames(FramesFor(c.asked), {{c.stopped, c.priority}, {"Hover", 1}});
  const std::vector<std::pair<const char*, int>> hover{{"Hover", 1}};
  Frames(2, hover);
  EXPECT_EQ(mHints.mCurrent, nullptr) << "what nobody asks for went";
  EXPECT_EQ(mHints.mPriority, 1);
  EXPECT_EQ(Entry(c.stopped).requested, 0);
  // Its wait counts from the frame after its first accepted request.
  Frames(FramesFor(2.0f) + 1, hover);
  EXPECT_TRUE(Showing("Hover")) << "up two seconds after the other went";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, StoppedRequest,
    testing::Values(StoppedRequestCase{"ATipWaiting", "Tip", 2, 0.5f},
                    StoppedRequestCase{"ATipShown", "Tip", 2, 1.5f},
                    StoppedRequestCase{"AHoverHintWaiting", "Other", 1, 1.5f}),
    [](const testing::TestParamInfo<StoppedRequestCase>& info) { return std::string(info.param.label); });

TEST_F(HintManagerTest, UnknownNameReportedOnceAndTheCurrentHintKeptThatFrame) {
  Frames(FramesFor(2.2f), {{"Hover", 1}});
  ASSERT_TRUE(Showing("Hover"));
  Frame({{"Nope", 1}});
  EXPECT_TRUE(Showing("Hover")) << "a request came, if for nothing";
  Frames(100, {{"Nope", 1}, {"Nowhere", 2}});
  EXPECT_EQ(mHints.GetByName("Nope"), nullptr);
  ASSERT_EQ(mWorld.mReports.Count(), 2u);
  EXPECT_NE(mWorld.mReports.Reports()[0].find("Double name: Nope (HintManager::GetByName)"), std::string::npos);
  EXPECT_NE(mWorld.mReports.Reports()[1].find("Double name: Nowhere (HintManager::GetByName)"), std::string::npos);
  EXPECT_EQ(mHints.mPriority, 1);
}

TEST_F(HintManagerTest, HideCurrentTakesItOffAndResetKeepsTheWaits) {
  Frames(FramesFor(2.2f), {{"Tip", 2}});
  ASSERT_TRUE(Showing("Tip"));
  mHints.HideCurrent();
  EXPECT_EQ(mHints.mCurrent, nullptr);
  EXPECT_EQ(mHints.mPriority, 1);
  EXPECT_EQ(Entry("Tip").requested, 0);
  EXPECT_FLOAT_EQ(Entry("Tip").wait, 0.0f);
  mHints.HideCurrent();

  Frames(FramesFor(1.0f), {{"Other", 1}});
  mHints.Reset();
  EXPECT_EQ(mHints.mRequestFlag, 0);
  EXPECT_EQ(Entry("Other").requested, 1);
  EXPECT_GT(Entry("Other").wait, 0.9f);
}

// A damaged hint file is reported once, whichever of its hints are asked
// for and how often: a file that cannot be run (its hints are then
// unknown), one that runs but lists nothing, one whose hints have no skin,
// and a missing or empty one (the loader's reports: an empty file is told
// by its size, then by its buffer). A name no readable file defines is
// still reported on its own.
struct DamagedHintCase {
  const char* label;
  const char* gamehint;  // null: no such file
  const char* report;    // the first report
  bool whole = false;    // the file is gamehint alone, without the skin
  std::size_t reports = 1;
};

class DamagedHintFile : public testing::TestWithParam<DamagedHintCase> {};

TEST_P(DamagedHintFile, IsReportedOnceForTheFile) {
  const DamagedHintCase& c = GetParam();
  TestSupport::DrawableWorld world;
  world.Write("skin.png", TestSupport::QuarterPng());
  if (c.gamehint) world.Write("gamehint.lua", c.whole ? std::string(c.gamehint) : std::string(kSkin) + c.gamehint);
  world.Write("characterhint.lua", std::string(kSkin) + "HintList = { \"Zed\" } Zed = Skinned()");
  world.Write("maphint.lua", std::string(kSkin) + "HintList = { \"Map1\" } Map1 = Skinned()");
  HintManager hints;
  hints.LoadAll();
  for (int frame = 0; frame < 30; ++frame) {
    hints.Update(kStep);
    for (const char* name : {"Mill", "Garden", "Well", "Zed", "Map1"}) hints.Show(name, 1, Orvik::Vector2(100, 100));
  }
  ASSERT_EQ(world.mReports.Count(), c.reports) << world.mReports.Reports().back();
  EXPECT_NE(world.mReports.Reports()[0].find(c.report), std::string::npos) << world.mReports.Reports()[0];
  EXPECT_NE(hints.GetByName("Zed"), nullptr) << "the other files' hints stay";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedHintFile,
    testing::Values(
        DamagedHintCase{"CutShort", "HintList = { \"Mill\", \"Gar", "Damaged hint file: GameHint.lua: "},
        DamagedHintCase{"NoList", "Mill = Skinned()", "Damaged hint file: GameHint.lua: no HintList"},
        DamagedHintCase{"NoSkins",
                        "HintList = { \"Mill\", \"Garden\", \"Well\" } Mill = {} Garden = { data = {} } Well = 3",
                        "Damaged hint file: GameHint.lua: the hint "},
        DamagedHintCase{"Missing", nullptr, "File not load: gamehint.lua"},
        DamagedHintCase{"Empty", "", "Problem getting file size: ", true, 2}),
    [](const testing::TestParamInfo<DamagedHintCase>& info) { return std::string(info.param.label); });

TEST(HintFileReports, ANameNoReadableFileDefinesIsStillReportedOnItsOwn) {
  TestSupport::DrawableWorld world;
  world.Write("skin.png", TestSupport::QuarterPng());
  world.Write("gamehint.lua", std::string(kSkin) + "HintList = { \"Mill\" } Mill = {}");
  world.Write("characterhint.lua", std::string(kSkin) + "HintList = { \"Zed\" } Zed = Skinned()");
  world.Write("maphint.lua", std::string(kSkin) + "HintList = {}");
  HintManager hints;
  hints.LoadAll();
  for (const char* name : {"Mill", "Nope", "Mill", "Nope"}) hints.Show(name, 1, Orvik::Vector2(100, 100));
  ASSERT_EQ(world.mReports.Count(), 2u);
  EXPECT_NE(world.mReports.Reports()[0].find("the hint Mill cannot be drawn"), std::string::npos);
  EXPECT_NE(world.mReports.Reports()[1].find("Double name: Nope"), std::string::npos);
}

TEST(DemoHints, EveryHintTheFarmAsksForLoadsWithItsSkinAndText) {
  TestSupport::DrawableWorld world;
  world.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
  Orvik::FontManager fonts;
  HintManager hints;
  hints.LoadAll();
  EXPECT_EQ(world.mReports.Count(), 0u) << (world.mReports.Count() ? world.mReports.Reports()[0] : "");
  // The farm's 70, the map's 10 and the map shop's 36 (its items' hints but
  // the buildings', which are the farm's).
  EXPECT_EQ(hints.mEntries.size(), 116u);
  for (const char* shop : {"HintGardener0", "HintStorehouse3", "HintShop4", "HintGarden4", "HintCage2",
                           "RopeUpgradeHint0", "RopeUpgradeHint3"})
    EXPECT_NE(hints.GetByName(shop), nullptr) << shop;
  // The buyers', one a kind in kind order, each with its portrait.
  ASSERT_EQ(hints.mCharacterHints.size(), 14u);
  EXPECT_EQ(hints.mCharacterHints[0], "HintPeasant");
  EXPECT_EQ(hints.mCharacterHints[12], "HintCountess");
  for (const std::string& name : hints.mCharacterHints) {
    HintManager::HintEntry* entry = hints.GetByName(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->hint->mImages.count("portrait"), 1u) << name;
  }
  const char* kinds[] = {"Mill", "Juicer",    "TomatoB", "Roaster", "Confectionery", "Bakery",
                         "OilB", "SandwichB", "DoughB",  "Packing", "FriedPotatoes"};
  std::vector<std::string> buildings;
  for (const char* kind : kinds)
    for (const char* suffix : {"BuyTable", "0", "1", "2"}) buildings.push_back(std::string("Hint") + kind + suffix);
  for (const std::string& name : buildings) {
    HintManager::HintEntry* entry = hints.GetByName(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->hint->mImages.count("icon"), 1u) << name;
  }
  for (const char* name : {"GardenHint", "BuyTableGardenHint", "WaterwellHint", "BuyTableRopeHint", "RopeHint1",
                           "RopeHint2", "RopeHint3", "RopeHint4", "StorehouseHint", "FlagHint", "ShopHint",
                           "ShopBoxHint"}) {
    ASSERT_NE(hints.GetByName(name), nullptr) << name;
  }
  for (const auto& [name, entry] : hints.mEntries) {
    const Hint& hint = *entry.hint;
    ASSERT_NE(hint.mWindowSprite, nullptr) << name;
    EXPECT_NE(hint.mWindowSprite->GetTexture(), nullptr) << name;
    ASSERT_EQ(hint.mCornerSprite->mFrames.size(), 4u) << name;
    // The map's level windows are filled by the map.
    if (name == "NormalMapHint" || name.rfind("BuyStuffMapHint", 0) == 0) {
      EXPECT_EQ(hint.mTexts.count("levelNum"), 1u) << name;
      EXPECT_EQ(hint.mTexts.count("bestTimeValue"), 1u) << name;
      continue;
    }
    EXPECT_EQ(hint.mTexts.count("text"), 1u) << name;
    EXPECT_EQ(hint.mTexts.at("text")->mCaption, name);
    EXPECT_NE(hint.mTexts.at("text")->mFont, nullptr) << name;
  }
  EXPECT_EQ(world.mReports.Count(), 0u);
}

}  // namespace
