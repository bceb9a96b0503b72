#pragma once
#include <cstdint>

namespace Orvik {

// Alignment bit flags shared by texts, containers, fonts, lists and edit
// boxes. The font draws look only at TA_HCENTER, TA_RIGHT and TA_VCENTER,
// and test TA_HCENTER first, so 10 centres.
enum TextAlign : uint32_t {
  TA_LEFT = 0x01,
  TA_RIGHT = 0x02,
  TA_VCENTER = 0x04,
  TA_HCENTER = 0x08,
  TA_TOP = 0x10,
  TA_BOTTOM = 0x20,
};

}  // namespace Orvik
