// The level task window as drawn, read back from the recorded draws: the
// plate of a money goal or of goods, the money caption, the goods rows (ten
// pixels higher under a money goal), nothing of the kind without goals; the
// buyers' portraits centred on the window's x + 218 + half a portrait; the
// texts of the level, its times and bonuses, and past the tables zeros.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gui/FontManager.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "engine/script/LocaleManager.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/TaskLevelGui.h"
#include "game/records/GameInfo.h"
#include "game/records/TableCost.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

// The bounds of one drawn rectangle, with u the smallest texture coordinate across it, which tells
// the frames of one texture apart.
struct Quad {
  float left, top, right, bottom, u;
};

class TaskWindow : public testing::Test {
 protected:
  TaskWindow() {
    mWorld.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
    mLocale.Load("strings.xml");
    // The table is global and outlives a test, so it is filled by whichever test comes first and
    // left alone after that.
    if (gLevelStars.empty()) TableCost::InitLevelStars();
    mTask.mLevel = 1;
    mTask.mGoldMinutes = 4;
    mTask.mSilverMinutes = 6;
    mTask.mSilverSeconds = 5;
  }
  ~TaskWindow() override {
    for (const std::string& report : mWorld.mReports.Reports()) ADD_FAILURE() << report;
  }
  // The window shown and settled, drawn once; the quads it drew.
  std::vector<Quad> Drawn() {
    // Goals and buyers have to be in mTask before this call, since the window is loaded and
    // started anew each time. Twenty steps of 0.1 give it two seconds to come to rest, and the
    // draws recorded until then are dropped so that one frame alone is measured.
    mWindow.Load();
    mWindow.Start();
    mWindow.SetEnabled(true);
    for (int i = 0; i < 20; ++i) mWindow.Update(0.1f);
    mWorld.Device().mDraws.clear();
    mWorld.Render().BeginScene(nullptr);
    mWindow.Draw();
    mWorld.Render().EndScene();
    std::vector<Quad> quads;
    for (const auto& draw : mWorld.Device().mDraws) {
      if (draw.mLines) continue;
      // Four vertices make a quad; a rest of fewer than four is passed over.
      for (std::size_t q = 0; q + 3 < draw.mVertices.size(); q += 4) {
        // Starts inside out, beyond any coordinate on screen, so that the first vertex replaces
        // every value.
        Quad quad{1e9f, 1e9f, -1e9f, -1e9f, 1e9f};
        for (std::size_t k = q; k < q + 4; ++k) {
          const auto& v = draw.mVertices[k];
          quad.left = std::min(quad.left, v.x);
          quad.top = std::min(quad.top, v.y);
          quad.right = std::max(quad.right, v.x);
          quad.bottom = std::max(quad.bottom, v.y);
          quad.u = std::min(quad.u, v.u);
        }
        quads.push_back(quad);
      }
    }
    return quads;
  }
  // Read after Drawn, when the window has stopped moving; the expected places are counted from
  // here.
  Orvik::Vector2 Q() const { return mWindow.mWindow->mPos; }
  // The sizes are compared exactly, which holds for sprites drawn unscaled on whole pixels.
  static std::vector<Quad> Sized(const std::vector<Quad>& quads, float w, float h) {
    std::vector<Quad> found;
    for (const Quad& q : quads)
      if (q.right - q.left == w && q.bottom - q.top == h) found.push_back(q);
    return found;
  }
  // An element that is missing or is no text gives "?", so it cannot be taken for a text that is
  // rightly empty, as the user name past the tables is.
  std::u16string Text(const char* name) {
    auto* text = dynamic_cast<Orvik::GuiText*>(mWindow.mWindow->GetByName(name));
    return text ? text->mText.mText : u"?";
  }

  TestSupport::DrawableWorld mWorld;
  Orvik::LocaleManager mLocale;
  Orvik::GuiManager mGui;
  Orvik::FontManager mFonts;
  LevelTaskInfo mTask;
  TaskLevelGui mWindow;
};

TEST_F(TaskWindow, PlateCaptionAndRowsFollowTheGoals) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint8_t, int32_t>> goals;
    int plate;  // -1 none, else its frame
    bool caption;
    int rows;
    float firstRowTop;  // below the window's top
  };
  // In the mixed case the money goal gets a row like the goods, so three goals make three rows,
  // and the caption goes because the plate is no longer the money one.
  const std::vector<Case> cases = {
      {"money", {{GOOD_MONEY, 1200}}, 0, true, 0, 0},
      // Goods with money: one row a goal on the rows' plate, none over the coin.
      {"money and goods", {{84, 5}, {GOOD_MONEY, 900}, {88, 3}}, 1, false, 3, 152},
      {"goods", {{98, 2}}, 1, false, 1, 152},
      {"no goal", {}, -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mTask.Clear();
    // AddGoal takes the amount first, the other way round from the pairs in the table.
    for (const auto& [good, amount] : c.goals) mTask.AddGoal(amount, good);
    const std::vector<Quad> quads = Drawn();
    const Orvik::Vector2 q = Q();
    const std::vector<Quad> plates = Sized(quads, 250, 280);
    ASSERT_EQ(plates.size(), c.plate < 0 ? 0u : 1u);
    if (c.plate >= 0) {
      // Sprites land on whole pixels, so the expected place is cut to an integer as well.
      EXPECT_EQ(plates[0].left, static_cast<int>(q.x + 43));
      EXPECT_EQ(plates[0].top, static_cast<int>(q.y + 133));
      // Frame 1 begins near the middle of the texture and frame 0 at its left, so a bound of 0.45
      // separates them.
      EXPECT_EQ(plates[0].u >= 0.45f, c.plate == 1) << "frame " << c.plate;
    }
    EXPECT_EQ(mWindow.mWindow->GetByName("TASKLEVEL_GETMONEY_TASK_CAPTION")->mVisible != 0, c.caption);
    // Size alone might match other pictures, so the icons' column, 85 from the window's left, is
    // asked for too.
    std::vector<Quad> rows;
    for (const Quad& icon : Sized(quads, 40, 40))
      if (icon.left == static_cast<int>(q.x + 85)) rows.push_back(icon);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.rows));
    // Rows follow 39 pixels apart in the order drawn: from 152 the third stands at 152 + 78 = 230.
    for (std::size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i].top, static_cast<int>(q.y + c.firstRowTop) + 39 * static_cast<int>(i));
  }
}

TEST_F(TaskWindow, PortraitsAreCentredAndTheTextsWritten) {
  mTask.AddGoal(1200, GOOD_MONEY);
  for (std::size_t count : {1u, 5u, 9u}) {
    SCOPED_TRACE(count);
    mTask.mBuyerKinds.clear();
    for (std::size_t k = 0; k < count; ++k) mTask.mBuyerKinds.push_back(static_cast<uint8_t>(139 + k));
    const std::vector<Quad> quads = Drawn();
    const Orvik::Vector2 q = Q();
    std::vector<Quad> portraits;
    for (const Quad& p : quads)
      if (p.top == static_cast<int>(q.y + 432) && p.right - p.left == mWindow.mPortraitWidth) portraits.push_back(p);
    ASSERT_EQ(portraits.size(), count);
    // First and last in drawing order are the outer ones. A single portrait starts at x + 218, and
    // more of them spread evenly to both sides of its middle; one pixel is allowed for the
    // rounding to whole pixels.
    const float middle = (portraits.front().left + portraits.back().right) / 2.0f;
    EXPECT_NEAR(middle, q.x + 218.0f + mWindow.mPortraitWidth / 2.0f, 1.0f);
  }
  EXPECT_EQ(Text("TASKLEVEL_LEVEL_CAPTION"), u"Level 1");
  EXPECT_EQ(Text("TASKLEVEL_GOLD_TIME"), u"04:00");
  EXPECT_EQ(Text("TASKLEVEL_SILVER_TIME"), u"06:05");
  EXPECT_EQ(Text("TASKLEVEL_BONUS_OK"), u"15");
  EXPECT_EQ(Text("TASKLEVEL_BONUS_SILVER"), u"+25");
  // The score table is global, so the entry of level 1 is put back at once, before an expectation
  // can fail. The texts keep what Update wrote from the changed entry.
  const TimeScoreItem kept = gTimeScores[0];
  gTimeScores[0] = TimeScoreItem(5, 7, u"Ann");
  mWindow.Update(0.0f);
  gTimeScores[0] = kept;
  EXPECT_EQ(Text("TASKLEVEL_BEST_TIME"), u"05:07");
  EXPECT_EQ(Text("TASKLEVEL_BEST_TIME_USERNAME"), u"Ann");
  // Past the tables: zeros and no name.
  mTask.mLevel = 200;
  // A step of no time still writes the texts again, now for a level that has no entry in the
  // tables.
  mWindow.Update(0.0f);
  EXPECT_EQ(Text("TASKLEVEL_BONUS_GOLD"), u"+0");
  EXPECT_EQ(Text("TASKLEVEL_BEST_TIME"), u"00:00");
  EXPECT_EQ(Text("TASKLEVEL_BEST_TIME_USERNAME"), u"");
}

}  // namespace
