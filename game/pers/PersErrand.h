#pragma once
// Where a worker or gardener is on its way to, and so what its owner has it
// do when it gets there: a plain walk, the storehouse for inputs, the
// owner's door, out with a product, or a garden job.
#include <cstdint>

enum class PersErrand : uint8_t { None, Walk, Store, Door, Product, Garden };
