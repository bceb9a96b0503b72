// levelc: compiles a level source (media/levels/levNN.txt) into "levNN.lev".
//
//   levelc SOURCE OUTPUT
//
// A source reads as the level's map. Everything after '#' is a comment.
// Header lines, one key each, any order:
//
//   background 0           0 Bk01, 1 Bk02, 2 Bk03, 3 Bk04
//   gold 3:00              cup times, minutes:seconds
//   silver 5:00
//   money 200              starting money
//   goal 20 1500           good code and amount; up to six lines (20: money)
//   thief 1:30 5 18        start minute:second, column, row (a floor); one each
//   offer 1 2 3            good codes offered in the storehouse
//   buyers 1 2 3 4 ...     buyer codes 1..14
//   anim Flag 300 400 sprite 1   name, x, y, sprite|mesh, layer 0..3
//   legend gg 181          a token of one's own for a code, for every grid
//
// Then the grids, each a line with its name alone ("objects", "ground",
// "tiles0", "tiles1", "tiles2", "unused") followed by 26 rows, top first,
// of 16 tokens, left to right. A grid left out is all zero. A token is a
// number or a legend name; the shared legend is:
//
//   ..  0 (nothing)      SH 10 storehouse     S1 S2 17 shop (two cells)
//   E>  2 entry arrow    >X  3 exit arrow     Q1..Q5 79..83 queue places
//   G4..G9 4..9 garden cells (two side by side)      WW 14 water well
//   R|  1 rope point     W! 69 worker starts active  D: 78 door side
//
// The level is checked with every rule a level must keep; a broken one
// fails with "source:line:column: rule (cell c,r): text" for each problem
// and no output is written. The output is the same bytes on every run.
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file/BinaryWriter.h"
#include "game/game/FieldGrid.h"
#include "game/game/LevelFile.h"
#include "game/game/LevelValidator.h"

namespace {

struct Where {
  int line = 0;
  int column = 0;
};

struct SourceError {
  Where where;
  std::string message;
};

struct Token {
  std::string text;
  Where where;
};

enum GridId { kTiles0, kTiles1, kTiles2, kGround, kUnused, kObjects, kGridCount };

const std::map<std::string, GridId> kGridNames = {
    {"tiles0", kTiles0}, {"tiles1", kTiles1}, {"tiles2", kTiles2},
    {"ground", kGround}, {"unused", kUnused}, {"objects", kObjects},
};

std::map<std::string, uint16_t> SharedLegend() {
  std::map<std::string, uint16_t> legend = {
      {"..", 0}, {"R|", 1}, {"E>", 2}, {">X", 3}, {"SH", 10}, {"WW", 14},
      {"S1", 17}, {"S2", 17}, {"W!", 69}, {"D:", 78},
  };
  for (int k = 0; k < 5; ++k) legend["Q" + std::to_string(k + 1)] = static_cast<uint16_t>(79 + k);
  for (int k = 4; k <= 9; ++k) legend["G" + std::to_string(k)] = static_cast<uint16_t>(k);
  return legend;
}

class SourceParser {
 public:
  explicit SourceParser(const std::string& text) : mLegend(SharedLegend()) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      mLines.push_back(Split(line, static_cast<int>(mLines.size()) + 1));
    }
  }

  LevelFile Parse() {
    std::size_t index = 0;
    while (index < mLines.size()) {
      const std::vector<Token>& tokens = mLines[index++];
      if (tokens.empty()) continue;
      const std::string& key = tokens[0].text;
      mKeyLines.emplace(key, tokens[0].where);
      const auto grid = kGridNames.find(key);
      if (grid != kGridNames.end()) {
        Expect(tokens, 1);
        index = ParseGrid(grid->second, tokens[0], index);
      } else {
        ParseHeader(tokens);
      }
    }
    return mLevel;
  }

  // Where the source says what a problem is about.
  Where Locate(const LevelProblem& problem) const {
    // A thief's problem is on his own line.
    if (problem.column >= 0 && IsInField(problem.column, problem.row) && problem.rule.rfind("thief", 0) != 0) {
      const GridId grid = problem.rule == "rope-anchor" ? kGround : kObjects;
      const Where& cell = mCells[grid][CellIndex(problem.column, problem.row)];
      if (cell.line > 0) return cell;
    }
    static const std::map<std::string, std::string> kKeys = {
        {"buyers", "buyers"},      {"buyer-code", "buyers"}, {"goal-code", "goal"},   {"goal-amount", "goal"},
        {"offered-code", "offer"}, {"money", "money"},       {"anim-layer", "anim"},
        {"thief-cell", "thief"},   {"thief-floor", "thief"},  {"background", "background"},
    };
    const auto key = kKeys.find(problem.rule);
    const auto line = mKeyLines.find(key != kKeys.end() ? key->second : "objects");
    return line != mKeyLines.end() ? line->second : Where{1, 1};
  }

 private:
  static std::vector<Token> Split(const std::string& line, int number) {
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (true) {
      at = line.find_first_not_of(" \t\r", at);
      if (at == std::string::npos) break;
      const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
      tokens.push_back({line.substr(at, end - at), {number, static_cast<int>(at) + 1}});
      at = end;
    }
    return tokens;
  }

  static void Expect(const std::vector<Token>& tokens, std::size_t count) {
    if (tokens.size() != count) {
      throw SourceError{tokens[0].where, "'" + tokens[0].text + "' takes " + std::to_string(count - 1) + " values"};
    }
  }

  static uint32_t Number(const Token& token, uint32_t max) {
    uint32_t value = 0;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || value > max) {
      throw SourceError{token.where, "'" + token.text + "' is not a number 0.." + std::to_string(max)};
    }
    return value;
  }

  static uint8_t Byte(const Token& token) { return static_cast<uint8_t>(Number(token, 255)); }

  // minutes:seconds
  static std::pair<uint8_t, uint8_t> Time(const Token& token) {
    const std::size_t colon = token.text.find(':');
    if (colon == std::string::npos) throw SourceError{token.where, "a time is minutes:seconds"};
    const Token minutes{token.text.substr(0, colon), token.where};
    const Token seconds{token.text.substr(colon + 1), {token.where.line, token.where.column + static_cast<int>(colon) + 1}};
    return {Byte(minutes), static_cast<uint8_t>(Number(seconds, 59))};
  }

  static float Coordinate(const Token& token) {
    float value = 0.0f;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) throw SourceError{token.where, "'" + token.text + "' is not a number"};
    return value;
  }

  std::vector<uint8_t> Bytes(const std::vector<Token>& tokens) {
    std::vector<uint8_t> values;
    for (std::size_t k = 1; k < tokens.size(); ++k) values.push_back(Byte(tokens[k]));
    if (values.size() > 255) throw SourceError{tokens[0].where, "at most 255 values"};
    return values;
  }

  void Once(const Token& key) {
    if (!mSeen.insert({key.text, true}).second) throw SourceError{key.where, "'" + key.text + "' given twice"};
  }

  void ParseHeader(const std::vector<Token>& tokens) {
    const Token& key = tokens[0];
    if (key.text == "background") {
      Once(key);
      Expect(tokens, 2);
      mLevel.mBackground = Byte(tokens[1]);
    } else if (key.text == "gold" || key.text == "silver") {
      Once(key);
      Expect(tokens, 2);
      const auto [minutes, seconds] = Time(tokens[1]);
      (key.text == "gold" ? mLevel.mGoldMinutes : mLevel.mSilverMinutes) = minutes;
      (key.text == "gold" ? mLevel.mGoldSeconds : mLevel.mSilverSeconds) = seconds;
    } else if (key.text == "money") {
      Once(key);
      Expect(tokens, 2);
      mLevel.mMoney = Number(tokens[1], 0xffffffffu);
    } else if (key.text == "goal") {
      Expect(tokens, 3);
      if (mGoals == LevelFile::kGoals) throw SourceError{key.where, "at most six goals"};
      mLevel.mGoals[mGoals++] = {Byte(tokens[1]), Number(tokens[2], 0xffffffffu)};
    } else if (key.text == "thief") {
      Expect(tokens, 4);
      const auto [minute, second] = Time(tokens[1]);
      mLevel.mThieves.push_back({minute, second, Byte(tokens[2]), Byte(tokens[3])});
    } else if (key.text == "offer") {
      Once(key);
      mLevel.mOffered = Bytes(tokens);
    } else if (key.text == "buyers") {
      Once(key);
      mLevel.mBuyers = Bytes(tokens);
    } else if (key.text == "anim") {
      Expect(tokens, 6);
      LevelFile::AnimBackground anim;
      anim.name = tokens[1].text;
      if (anim.name.size() >= LevelFile::kAnimNameBytes) throw SourceError{tokens[1].where, "the name is over 59 bytes"};
      anim.x = Coordinate(tokens[2]);
      anim.y = Coordinate(tokens[3]);
      if (tokens[4].text != "sprite" && tokens[4].text != "mesh") throw SourceError{tokens[4].where, "sprite or mesh"};
      anim.meshFlag = tokens[4].text == "mesh" ? 1 : 0;
      anim.layer = Number(tokens[5], 0xffffffffu);
      mLevel.mAnims.push_back(anim);
    } else if (key.text == "legend") {
      Expect(tokens, 3);
      mLegend[tokens[1].text] = static_cast<uint16_t>(Number(tokens[2], 0xffff));
    } else {
      throw SourceError{key.where, "unknown key '" + key.text + "'"};
    }
  }

  uint16_t Code(const Token& token) const {
    const auto named = mLegend.find(token.text);
    if (named != mLegend.end()) return named->second;
    if (token.text.empty() || token.text[0] < '0' || token.text[0] > '9') {
      throw SourceError{token.where, "'" + token.text + "' is neither a number nor in the legend"};
    }
    return static_cast<uint16_t>(Number(token, 0xffff));
  }

  std::size_t ParseGrid(GridId id, const Token& name, std::size_t index) {
    Once(name);
    LevelFile::Grid& grid = id == kGround    ? mLevel.mGround
                            : id == kUnused  ? mLevel.mUnused
                            : id == kObjects ? mLevel.mObjects
                                             : mLevel.mTiles[static_cast<std::size_t>(id)];
    int row = 0;
    while (row < kFieldRows) {
      if (index >= mLines.size()) {
        throw SourceError{name.where, "'" + name.text + "' has " + std::to_string(row) + " rows, not 26"};
      }
      const std::vector<Token>& tokens = mLines[index++];
      if (tokens.empty()) continue;
      if (tokens.size() != kFieldColumns) {
        throw SourceError{tokens[0].where, "a row of '" + name.text + "' has " + std::to_string(tokens.size()) +
                                               " cells, not 16"};
      }
      for (int column = 0; column < kFieldColumns; ++column) {
        const Token& token = tokens[static_cast<std::size_t>(column)];
        grid[CellIndex(column, row)] = Code(token);
        mCells[id][CellIndex(column, row)] = token.where;
      }
      ++row;
    }
    return index;
  }

  std::vector<std::vector<Token>> mLines;
  std::map<std::string, uint16_t> mLegend;
  std::map<std::string, Where> mKeyLines;
  std::map<std::string, bool> mSeen;
  std::array<std::array<Where, kFieldCells>, kGridCount> mCells{};
  int mGoals = 0;
  LevelFile mLevel;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: levelc SOURCE OUTPUT\n";
    return 2;
  }
  const std::string sourceName = argv[1];
  std::ifstream in(sourceName, std::ios::binary);
  if (!in) {
    std::cerr << sourceName << ": cannot be read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();

  SourceParser parser(text.str());
  LevelFile level;
  try {
    level = parser.Parse();
  } catch (const SourceError& error) {
    std::cerr << sourceName << ":" << error.where.line << ":" << error.where.column << ": " << error.message << "\n";
    return 1;
  }

  const std::vector<LevelProblem> problems = LevelValidator::All(level);
  for (const LevelProblem& problem : problems) {
    const Where where = parser.Locate(problem);
    std::cerr << sourceName << ":" << where.line << ":" << where.column << ": " << problem.rule;
    if (problem.column >= 0) std::cerr << " (cell " << problem.column << "," << problem.row << ")";
    std::cerr << ": " << problem.text << "\n";
  }
  if (!problems.empty()) return 1;

  Orvik::BinaryWriter writer;
  level.Write(writer);
  if (!writer.Ok()) {
    std::cerr << sourceName << ": the level does not fit its file\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(writer.Bytes().data()), static_cast<std::streamsize>(writer.Size()));
  out.close();
  if (!out) {
    std::cerr << argv[2] << ": cannot be written\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
