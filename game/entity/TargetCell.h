#pragma once
// Where a character must walk to reach a farm object, as the object answers
// for the errand the character asks about.
#include <cstdint>

class Entity;

struct TargetCell {
  int32_t i = 0;
  int32_t j = 0;
  Entity* entity = nullptr;
};
