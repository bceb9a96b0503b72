// The demo levels as the build compiles them, and the level compiler's
// answer to a broken source: the rule, the cell and where it stands.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "game/game/GameField.h"
#include "game/game/LevelFile.h"
#include "game/game/LevelValidator.h"
#include "tests/support/CommandRun.h"
#include "tests/support/TempDir.h"

namespace {

// Checks the demo levels from both ends. The compiled files in MEDIA_DIR are read back and held
// against the validator and a few demands on their content. The level compiler is then run as a
// command on the text sources: once unchanged, to compare its output with the build's, and then on
// copies of lev01.txt with one piece of text replaced. Each broken copy must give exit status 1, a
// message with file, line and column, and no output file. A file that cannot be opened reads here
// as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path LevelSource(const std::string& name) {
  return std::filesystem::path(FIXTURES_DIR) / ".." / ".." / "media" / "levels" / name;
}

// LevelFile::Read accepts a record followed by more bytes, so AtEnd is asked as well: a compiled
// level must hold its record and nothing after it.
bool ReadLevel(const std::string& name, LevelFile& level) {
  const std::string bytes = ReadAll(std::filesystem::path(MEDIA_DIR) / name);
  Orvik::BinaryReader reader(bytes.data(), bytes.size());
  return level.Read(reader) && reader.AtEnd();
}

// Each problem becomes "rule@column,row ", so a level that keeps the rules gives an empty string
// and a failed comparison prints the whole list.
std::string Problems(const LevelFile& level) {
  std::string text;
  for (const LevelProblem& p : LevelValidator::All(level))
    text += p.rule + "@" + std::to_string(p.column) + "," + std::to_string(p.row) + " ";
  return text;
}

int CountCodes(const LevelFile::Grid& grid, uint16_t code) {
  int count = 0;
  for (uint16_t cell : grid) count += cell == code ? 1 : 0;
  return count;
}

struct DemoCase {
  std::string file;
  uint8_t background;
  // Chooses the branch in KeepsEveryRule: true wants a single money goal and one rope, false wants
  // a level that uses tiles, climbs and animation layers widely.
  bool moneyGoalAlone;
};

void PrintTo(const DemoCase& c, std::ostream* os) { *os << c.file; }

class DemoLevel : public testing::TestWithParam<DemoCase> {};

TEST_P(DemoLevel, KeepsEveryRule) {
  const DemoCase& c = GetParam();
  LevelFile level;
  ASSERT_TRUE(ReadLevel(c.file, level)) << c.file;
  EXPECT_EQ(Problems(level), "");
  EXPECT_EQ(level.mBackground, c.background);
  EXPECT_GE(CountCodes(level.mObjects, 69), 1) << "a worker starts active";
  if (c.moneyGoalAlone) {
    EXPECT_EQ(level.mGoals[0].code, 20);
    for (int g = 1; g < LevelFile::kGoals; ++g) EXPECT_EQ(level.mGoals[static_cast<std::size_t>(g)].code, 0);
    EXPECT_EQ(CountCodes(level.mGround, 66), 1) << "a rope hangs from a plank";
    return;
  }
  // A layer left blank counts kFieldCells zeros, so a strictly smaller count means at least one
  // cell is drawn.
  for (const LevelFile::Grid& layer : level.mTiles) EXPECT_LT(CountCodes(layer, 0), kFieldCells) << "every tile layer used";
  std::set<uint8_t> climbs;
  for (uint16_t ground : level.mGround) climbs.insert(GameField::ClimbTypeOf(ground));
  EXPECT_TRUE(climbs.count(2) || climbs.count(3)) << "a ladder";
  EXPECT_TRUE(climbs.count(4)) << "a teleport";
  std::set<uint32_t> layers;
  for (const LevelFile::AnimBackground& anim : level.mAnims) {
    layers.insert(anim.layer);
    EXPECT_TRUE(anim.name == "Flag" || anim.name == "Reeds") << anim.name;
  }
  // Equality of sets works both ways: each of the layers 0 to 3 has an animation, and no animation
  // lies on another layer. Several may share one.
  EXPECT_EQ(layers, (std::set<uint32_t>{0, 1, 2, 3}));
}

// Test names may not contain a dot, so "lev01.lev" is cut to its first five characters, "lev01".
INSTANTIATE_TEST_SUITE_P(LevelSource, DemoLevel,
                         testing::ValuesIn(std::vector<DemoCase>{
                             {"lev01.lev", 0, true},
                             {"lev02.lev", 0, true},
                             {"lev05.lev", 1, false},
                             {"lev06.lev", 2, false},
                             {"lev07.lev", 3, false},
                         }),
                         [](const auto& info) { return info.param.file.substr(0, 5); });

// The quotes keep paths with spaces whole in the shell, and 2>&1 puts the error stream into the
// captured output, where the messages are looked for.
TestSupport::CommandRun RunLevelc(const std::filesystem::path& source, const std::filesystem::path& output) {
  return TestSupport::RunCommand(std::string("'") + LEVELC_BINARY + "' '" + source.string() + "' '" +
                                 output.string() + "' 2>&1");
}

// The 1-based line of the first line that starts with text.
int LineOf(const std::string& source, const std::string& text) {
  int line = 1;
  for (std::size_t at = 0; at < source.size(); at = source.find('\n', at) + 1, ++line) {
    if (source.compare(at, text.size(), text) == 0) return line;
    // On a last line without a newline, find returns npos, and npos + 1 wraps to 0: without this
    // break the scan would start over for ever.
    if (source.find('\n', at) == std::string::npos) break;
  }
  return -1;
}

TEST(LevelSource, TheToolWritesTheSameBytesAsTheBuild) {
  TestSupport::TempDir folder;
  const TestSupport::CommandRun run = RunLevelc(LevelSource("lev01.txt"), folder.Path() / "lev01.lev");
  // Stops here on failure, since a missing output would only show up below as an empty string.
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadAll(folder.Path() / "lev01.lev"), ReadAll(std::filesystem::path(MEDIA_DIR) / "lev01.lev"));
}

struct BrokenCase {
  std::string name;
  std::string from;  // text of lev01.txt replaced ...
  std::string to;    // ... by this
  std::string lineStart;  // the reported line starts with this, after the change
  // For a grid the header is offset 0 and row 0 is offset 1, so row 15 is offset 16. Cells are
  // four characters wide and text columns count from 1, so cell 4,15 is reported at offset 16,
  // column 4 * 4 + 1 = 17.
  int lineOffset;         // lines below that one
  int column;
  std::string message;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenSource : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSource, FailsNamingTheRuleAndTheCell) {
  const BrokenCase& c = GetParam();
  std::string text = ReadAll(LevelSource("lev01.txt"));
  // Only the first occurrence is replaced, so the text in from must be long enough to hit the
  // intended place. The assertion catches a case that no longer matches the demo source.
  const std::size_t at = text.find(c.from);
  ASSERT_NE(at, std::string::npos) << c.from;
  text.replace(at, c.from.size(), c.to);
  TestSupport::TempDir folder;
  const std::filesystem::path source = folder.Write("broken.txt", text);
  const TestSupport::CommandRun run = RunLevelc(source, folder.Path() / "broken.lev");
  EXPECT_EQ(run.status, 1) << run.output;
  // The line is looked up in the changed text, because that is what the compiler reads.
  const std::string where = source.string() + ":" + std::to_string(LineOf(text, c.lineStart) + c.lineOffset) + ":" +
                            std::to_string(c.column) + ": " + c.message;
  // A substring search: other output may surround the message, and a case may give only its
  // beginning, such as the rule and the cell.
  EXPECT_NE(run.output.find(where), std::string::npos) << "want " << where << "\ngot " << run.output;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "broken.lev"));
}

// Columns outside the grids count the same way from 1: in "gold 4:75" the seconds start at column
// 8. Faults of the level as a whole, such as too few buyers or no shop, are expected on the header
// line, offset 0 and column 1.
INSTANTIATE_TEST_SUITE_P(
    LevelSource, BrokenSource,
    testing::ValuesIn(std::vector<BrokenCase>{
        {"PlotOfThree", "26  26  26  26  R|", "..  26  26  26  R|", "objects", 16, 5,
         "plot (cell 1,15): plot cells left over"},
        {"WorkerMarkerAstray", "..  ..  ..  W!", "W!  ..  ..  W!", "objects", 15, 1, "marker-69 (cell 0,14)"},
        {"RopeOnAnotherPlank", "g3  an  g0", "g3  67  g0", "ground", 16, 17, "rope-anchor (cell 4,15)"},
        {"EightBuyers", "buyers 1 1 1 1 1 1 1 1 1", "buyers 1 1 1 1 1 1 1 1", "buyers", 0, 1,
         "buyers: Нужно добавить 9 покупателей"},
        {"NoShop", "S1  S2", "..  ..", "objects", 0, 1, "shop: На уровне не хватает магазина"},
        {"UnknownToken", "E>  SH  ..", "E>  SH  XY", "objects", 24, 9, "'XY' is neither a number nor in the legend"},
        {"ShortRow", "E>  SH  ..  ..", "E>  SH  ..", "objects", 24, 1, "a row of 'objects' has 15 cells, not 16"},
        {"BadTime", "gold 4:00", "gold 4:75", "gold", 0, 8, "'75' is not a number 0..59"},
    }),
    [](const auto& info) { return info.param.name; });

}  // namespace
