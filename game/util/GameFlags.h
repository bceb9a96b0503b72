#pragma once
// Flags the loader threads share with the main thread.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// A loader thread runs: the main thread only pumps messages and nothing is
// saved.
inline std::atomic<uint8_t> gLoading{0};

// The exit dialog's request to end the program; the next frame returns false.
inline std::atomic<uint8_t> gQuit{0};

// Set while a dialog is shown: the level's time stands still, clicks on the
// field and the HUD are ignored, hover and selection are skipped.
inline bool gGamePaused = false;
inline bool gClickLocked = false;
inline bool gSelectLocked = false;

// The developer keys (levels by number, money, a bought good) answer only
// while VERDALIA_DEBUG is 1.
inline bool DeveloperKeysOn() {
  const char* value = std::getenv("VERDALIA_DEBUG");
  return value && std::strcmp(value, "1") == 0;
}
