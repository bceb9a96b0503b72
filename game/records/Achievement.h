#pragma once
// One achievement: its texts, prize and goal, and the player's progress.
#include <cstdint>
#include <string>

class Achievement {
 public:
  static constexpr uint32_t kCompleted = 1u << 0;
  // The reward has been taken in the reward window; cleared on completion.
  static constexpr uint32_t kRewardTaken = 1u << 1;
  // The main menu has shown its reward on the shelf.
  static constexpr uint32_t kRevealed = 1u << 2;

  virtual ~Achievement() = default;

  std::string GetHeader() const { return Header; }
  std::string GetDescription() const { return Description; }
  bool IsCompleted() const { return (mFlags & kCompleted) != 0; }

  std::string Header;
  std::string Description;
  int32_t Prize = 0;
  uint32_t mProgress = 0;
  uint32_t MaxProgress = 0;
  uint32_t mFlags = 0;
};
