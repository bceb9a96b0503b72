#pragma once
// The one set of rules a level must keep. The loader refuses a level that
// breaks a refusal rule; the authoring tool also holds the source to the
// authoring rules and fails the build naming the rule and the cell.
#include <string>
#include <vector>

#include "game/game/LevelFile.h"

struct LevelProblem {
  std::string rule;  // short name of the rule, for the tool's message
  std::string text;  // what the loader reports (the game's own text where it has one)
  int column = -1;   // the cell, or -1 when the problem has none
  int row = -1;
  bool refusal = true;  // false: an authoring rule only
};

class LevelValidator {
 public:
  // The problems that make the loader refuse the level.
  static std::vector<LevelProblem> Refusals(const LevelFile& level);
  // The refusals and the authoring rules.
  static std::vector<LevelProblem> All(const LevelFile& level);
};
