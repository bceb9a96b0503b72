-- The map shop: its backdrop, the parts of its items, its window of buttons
-- and texts, and its 22 items in slot order (gardener, storehouse, buyers'
-- stand, shop, second stand, oil press, worker, juicer, tomato press, mill,
-- bakery, packing house, fairy, dough kitchen, confectionery, fried
-- potatoes, roaster, sandwich bar, garden, water well, rope, cage).
-- tools/dialogs/make_dialog_art.py draws "mapshop_back.jpg" and
-- "mapshop_parts.png" (its docstring gives the rectangles cut here).

background = { Image = "mapshop_back.jpg", SrcRect = {0, 0, 1024, 768} }
check = { Image = "mapshop_parts.png", SrcRect = {96, 120, 136, 156} }
-- Too expensive, for sale, fully upgraded.
mounts = { Image = "mapshop_parts.png", SrcRect = {0, 0, 450, 118},
           Animation = { FramesCols = 3, FramesRows = 1, NumFrames = 3 } }
-- Grey empty, grey full, empty, full.
dots = { Image = "mapshop_parts.png", SrcRect = {0, 120, 48, 132},
         Animation = { FramesCols = 4, FramesRows = 1, NumFrames = 4 } }
-- Out of reach, affordable.
stars = { Image = "mapshop_parts.png", SrcRect = {48, 120, 96, 144},
          Animation = { FramesCols = 2, FramesRows = 1, NumFrames = 2 } }

-- The rope's caption by the step bought: rope, rope ladder, ladder, teleport.
RopeText = "mht_rope1"
RopeLadderText = "mht_rope2"
WoodenLadderText = "mht_rope3"
TeleportText = "mht_rope4"

-- Slot k's mount: its top middle is where the hint arrow's tip points, six
-- slots a row, the rope and the cage after the gap of the last row.
local function SlotPos(k)
  local column, row = k % 6, math.floor(k / 6)
  local x = (k < 20 and 97 or 403) + 153 * column
  return x - 75, 118 + 154 * row
end

-- Per slot: the first icon of its kind, its pips (the cost record's steps)
-- and its name.
local slots = {
  { 0, 3, "mht_gardener" }, { 12, 4, "mht_storehouse" }, { 9, 3, "mht_stand1" }, { 54, 5, "mht_shop" },
  { 9, 3, "mapshop_stand2" }, { 19, 3, "mht_oil" }, { 3, 3, "mht_worker" }, { 25, 3, "mht_juicer" },
  { 31, 3, "mht_tomato" }, { 16, 3, "mht_mill" }, { 34, 3, "mht_bakery" }, { 22, 3, "mht_packing" },
  { 6, 3, "mht_fairy" }, { 46, 3, "mht_dough" }, { 28, 3, "mht_confectionery" }, { 43, 3, "mht_fried" },
  { 37, 3, "mht_roaster" }, { 40, 3, "mht_sandwich" }, { 49, 5, "mht_garden" }, { 59, 3, "mht_well" },
  { 62, 4, "mht_rope1" }, { 66, 3, "mht_cage" },
}

MapShopData = {}
for k = 0, 21 do
  local x, y = SlotPos(k)
  MapShopData[k + 1] = { Pos = {x, y}, Index = slots[k + 1][1], MaxPoints = slots[k + 1][2], Hint = "" }
end

local Ink = {0.24, 0.14, 0.05, 1}

local function Look(font, area, dy)
  return { Font = font, TextArea = {area[1], area[2] + (dy or 0), area[3], area[4] + (dy or 0)},
           Colour = Ink, HAlign = "center", VAlign = "center" }
end

local function Button(name, pos, size, top, caption, font)
  local w, h = size[1], size[2]
  local area = {0, 0, w, h}
  return { Type = "Button", Name = name, Image = "mapshop_parts.png", Pos = pos,
           Normal = {0, top, w, top + h}, Over = {w, top, 2 * w, top + h},
           Pressed = {2 * w, top, 3 * w, top + h}, Disabled = {3 * w, top, 4 * w, top + h},
           Caption = caption,
           TextNormal = Look(font, area), TextOver = Look(font, area), TextPressed = Look(font, area, 2),
           TextDisabled = Look(font, area) }
end

local function Text(name, caption, area, font, align)
  return { Type = "Text", Name = name, Font = font or "font01.fnt", Caption = caption, TextArea = area,
           Colour = Ink, HAlign = align or "center", VAlign = "center" }
end

-- The window: the 22 buy buttons first, in slot order, then the 22 names,
-- then the way back and the money.
gui = { Pos = {0, 0} }
for k = 0, 21 do
  local x, y = SlotPos(k)
  gui[#gui + 1] = Button("button" .. k, {x + 40, y + 117}, {100, 28}, 158, "", "font01.fnt")
end
for k = 0, 21 do
  local x, y = SlotPos(k)
  gui[#gui + 1] = Text("CAPTION_" .. (k + 1), slots[k + 1][3], {x + 8, y + 2, x + 142, y + 20})
end
gui[#gui + 1] = Button("MAP_SHOP_OK", {400, 668}, {160, 40}, 190, "mapshop_ok", "font01.fnt")
gui[#gui + 1] = Text("MAP_SHOP_MONEY", "", {420, 596, 610, 644}, "font04.fnt", "left")
gui[#gui + 1] = Text("MAP_SHOP_MONEY_LABEL", "mapshop_money", {346, 596, 420, 644}, "font01.fnt", "left")
gui[#gui + 1] = Text("MAP_SHOP_TITLE", "mapshop_title", {352, 22, 672, 92}, "font04.fnt")

-- The object icons, shared with the level's HUD (drawn at the left of its
-- strip): frames of 112 x 80, ten to a row, numbered 0..8 the characters
-- (gardener, worker boy, fairy; three levels each), 9..11 the shop's
-- shelves, 12..15 the storehouse, 16..48 the buildings (three levels each),
-- 49..53 the garden, 54..58 the stall, 59..61 the well, 62..65 the climbs
-- (rope, rope ladder, ladder, teleport), 66..68 the thieves' cage.
-- tools/hud/make_hud_art.py draws them; frames appended there are counted
-- here, and the sheet's rectangle grows by a row of 80 every ten.
icons = {
  Image = "mapshop_icons.png",
  SrcRect = { 0, 0, 1120, 560 },
  Animation = { FramesCols = 10, FramesRows = 7, NumFrames = 69 },
}

-- Where the map's hints place each picture of `icons`, frame by frame: where
-- its hint item stands, the cage's a little lower, as its hook stands above
-- the frame.
mapHintDeltas = {
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 4}, {0, 4}, {0, 4},
}
