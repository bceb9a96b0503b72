/*
 * Reads an entry's place, then hands its data table to the derived item; a missing or malformed
 * field leaves that part untouched.
 */
#include "game/gui/ViewItem.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaStackGuard.h"

void ViewItem::Load(const Orvik::LuaObject& entry) {
  Orvik::LuaStackGuard guard(entry.GetState());
  float x = 0, y = 0;
  const Orvik::LuaObject pos = entry.GetField("Pos");
  if (pos.IsTable() && pos.GetFloat2(x, y)) mPos = Orvik::Vector2(x, y);
  const Orvik::LuaObject data = entry.GetField("Data");
  if (data.IsTable()) LoadData(data);
}
