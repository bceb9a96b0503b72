#pragma once
// Flags the loader threads share with the main thread.
#include <atomic>
#include <cstdint>

// A loader thread runs: the main thread only pumps messages and nothing is
// saved.
inline std::atomic<uint8_t> gLoading{0};
