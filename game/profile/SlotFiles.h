#pragma once
// The names of a player's five files in the save folder, "Save<id>_<slot>.dat",
// and the id a file of the folder belongs to.
#include <cstdint>
#include <optional>
#include <string>

class SlotFiles {
 public:
  static constexpr int kSlots = 5;

  static std::string Path(const std::string& folder, int slot, uint32_t id);
  // The id in a slot file's name ("Save12_3.dat", also with ".bak", ".tmp"
  // or ".damaged").
  static std::optional<uint32_t> IdOf(const std::string& name);
  // Every file of the id with its copy; damaged copies stay.
  static void RemoveAll(const std::string& folder, uint32_t id);
};
