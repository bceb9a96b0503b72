#pragma once
// The first field of every save file.
#include <cstdint>

inline constexpr uint32_t gSaveVersion = 877;
