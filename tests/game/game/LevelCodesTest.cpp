// Goods and building kinds named by the codes of a level file.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/LogManager.h"
#include "game/game/LevelCodes.h"

namespace {

// Runs the goods lookup over codes 0 to 20 and past the end, counting this complaint in the log's
// debug window text, and samples the building lookup over plots 0 to 43.
constexpr const char* kNoSuchType = "НЕТ ТАКОГО ТИПА !!!";

// The search resumes one position after each hit, so overlapping matches would count too.
int Occurrences(const std::string& text, const std::string& fragment) {
  int count = 0;
  for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
  return count;
}

class LevelCodes : public testing::Test {
 protected:
  // Logged() reads through mDebugWindow, so the window is opened before a test body runs.
  LevelCodes() { mLog.OpenDebugWindow(); }
  const std::string& Logged() const { return mLog.mDebugWindow->mText; }

  Orvik::LogManager mLog;
};

TEST_F(LevelCodes, EveryGoodCodeAndNoneBeyond) {
  const uint8_t goods[21] = {0, 84, 85, 86, 87, 88, 89, 92, 95, 98, 101, 104, 107, 110, 113, 114, 115, 118, 119, 122,
                             GOOD_MONEY};
  for (int code = 0; code <= 20; ++code) {
    EXPECT_EQ(GoodFromLevelCode(static_cast<uint8_t>(code)), goods[code]) << code;
  }
  EXPECT_EQ(GoodFromLevelCode(20), 125);
  EXPECT_EQ(Occurrences(Logged(), kNoSuchType), 0) << "0 names no good without a word";

  // 21 is the first code past the table: the answer falls back to 0 and the count goes from 0 to
  // 1.
  EXPECT_EQ(GoodFromLevelCode(21), 0);
  EXPECT_EQ(Occurrences(Logged(), kNoSuchType), 1);
  // The same fault again is not reported again.
  EXPECT_EQ(GoodFromLevelCode(255), 0);
  EXPECT_EQ(Occurrences(Logged(), kNoSuchType), 1);
}

TEST_F(LevelCodes, PlotsOfFourGiveEveryFourthKind) {
  struct Case {
    int plot;
    int kind;
  };
  // Kinds follow 26 + 4 * (plot / 4) in whole numbers: plot 7 gives 26 + 4 = 30, plot 43 gives 26
  // + 40 = 66.
  const Case cases[] = {{0, 26}, {1, 26}, {3, 26}, {4, 30}, {7, 30}, {8, 34}, {12, 38},
                        {16, 42}, {20, 46}, {24, 50}, {28, 54}, {32, 58}, {36, 62}, {40, 66}, {43, 66}};
  for (const Case& c : cases) EXPECT_EQ(BuildingKindFromPlot(static_cast<uint8_t>(c.plot)), c.kind) << c.plot;
}

}  // namespace
