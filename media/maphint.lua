-- The level map's hints: the pointers at the first and at the second
-- level, a level's number and best time, and a level's goods to buy in the
-- map shop (one window per count of goods, as many as a level asks for),
-- with the cross variant shown while they are not all bought.
HintList = {
  "StartGameHint",
  "NextLevelHint",
  "NormalMapHint",
  "BuyStuffMapHint1",
  "BuyStuffMapHint2",
  "BuyStuffMapHint3",
  "BuyStuffMapHintCross1",
  "BuyStuffMapHintCross2",
  "BuyStuffMapHintCross3",
  "_shintEdu_1",
  "HintGardener0",
  "HintGardener1",
  "HintGardener2",
  "HintStorehouse0",
  "HintStorehouse1",
  "HintStorehouse2",
  "HintStorehouse3",
  "HintShopBox0",
  "HintShopBox1",
  "HintShopBox2",
  "HintShop0",
  "HintShop1",
  "HintShop2",
  "HintShop3",
  "HintShop4",
  "HintBoy0",
  "HintBoy1",
  "HintBoy2",
  "HintFairy0",
  "HintFairy1",
  "HintFairy2",
  "HintGarden0",
  "HintGarden1",
  "HintGarden2",
  "HintGarden3",
  "HintGarden4",
  "HintWaterwell0",
  "HintWaterwell1",
  "HintWaterwell2",
  "HintCage0",
  "HintCage1",
  "HintCage2",
  "RopeUpgradeHint0",
  "RopeUpgradeHint1",
  "RopeUpgradeHint2",
  "RopeUpgradeHint3",
}

-- The pointer at a hint window's corner, as in "GameHint.lua".
hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

-- The names of the map shop's goods by title index: the workers, the
-- fairies, the buyers' stands, the storehouse, the buildings, the garden,
-- the shop, the well, the ropes by the level that wants them, the cage.
mapHintTitles = {
  "mht_gardener", "mht_worker", "mht_fairy", "mht_stand1", "mht_stand2", "mht_storehouse",
  "mht_mill", "mht_bakery", "mht_packing", "mht_juicer", "mht_confectionery", "mht_tomato",
  "mht_oil", "mht_roaster", "mht_sandwich", "mht_fried", "mht_dough", "mht_garden", "mht_shop",
  "mht_well", "mht_rope1", "mht_rope2", "mht_rope3", "mht_rope4", "mht_cage",
}

-- The tick over a good the player has ("map_hint_parts.png"); the pips of
-- the step a good needs, by how many steps it has (one strip per step).
StuffMarkRect = {0, 0, 24, 24}
HintUpgradeRects = {
  { maxUpgrades = 1, data = { {0, 24, 14, 38} } },
  { maxUpgrades = 2, data = { {0, 40, 28, 54}, {0, 56, 28, 70} } },
  { maxUpgrades = 3, data = { {0, 72, 42, 86}, {0, 88, 42, 102}, {0, 104, 42, 118} } },
  { maxUpgrades = 4, data = { {0, 120, 56, 134}, {0, 136, 56, 150}, {0, 152, 56, 166}, {0, 168, 56, 182} } },
  { maxUpgrades = 5, data = { {0, 184, 70, 198}, {0, 200, 70, 214}, {0, 216, 70, 230}, {0, 232, 70, 246}, {0, 248, 70, 262} } },
}

local Ink = {0.24, 0.14, 0.05, 1}

local function Skin(width, height)
  return { Image = "hint_window.png", SrcRect = {0, 0, 72, 72}, WinSize = {width, height}, AngleScrSize = {24, 24} }
end

local function Text(name, caption, area, align)
  return { dataType = "text", name = name, Font = "font01.fnt", Caption = caption, TextArea = area,
           Colour = Ink, HAlign = align or "left", VAlign = "center" }
end

-- A level's number and best time.
local function LevelWindow(width, height, delay)
  return {
    windowStyle = Skin(width, height),
    pos = {512, 384},
    data = {
      delay = delay,
      Text("levelTitle", "maphint_level", {14, 8, 120, 32}),
      Text("levelNum", "", {120, 8, 200, 32}),
      Text("bestTimeTitle", "maphint_best_time", {14, 32, 140, 56}),
      Text("bestTimeValue", "", {140, 32, 210, 56}),
      Text("bestTimeUserName", "", {14, 56, width - 14, 80}),
    },
  }
end

StartGameHint = {
  windowStyle = Skin(230, 60),
  pos = {512, 384},
  data = { delay = 0, Text("text", "StartGameHint", {14, 8, 216, 52}) },
}

-- The same pointer at level 2, once level 1 is won.
NextLevelHint = {
  windowStyle = Skin(230, 60),
  pos = {512, 384},
  data = { delay = 0, Text("text", "NextLevelHint", {14, 8, 216, 52}) },
}

NormalMapHint = LevelWindow(260, 88, 0.3)

-- The requirements of a level: under its level texts one row per good, its
-- picture (cut from the map shop's icons), its name, the step it needs and
-- a tick once bought.
local function GoodsWindow(count, cross)
  local hint = LevelWindow(300, 96 + 52 * count, cross and 0 or 0.3)
  local data = hint.data
  data[#data + 1] = Text("buyTitle", cross and "maphint_buy_first" or "maphint_goods", {14, 80, 286, 100})
  for n = 1, count do
    local y = 100 + 52 * (n - 1)
    data[#data + 1] = { dataType = "image", name = "stuff" .. n, Image = "mapshop_icons.png", SrcRect = {0, 0, 0, 0},
                        Pos = {14, y} }
    data[#data + 1] = Text("stuffname" .. n, "", {70, y, 286, y + 24})
    data[#data + 1] = { dataType = "image", name = "upgradeRect" .. n, Image = "map_hint_parts.png",
                        SrcRect = {0, 0, 0, 0}, Pos = {70, y + 28} }
    data[#data + 1] = { dataType = "image", name = "stuffMark" .. n, Image = "map_hint_parts.png",
                        SrcRect = {0, 0, 0, 0}, Pos = {256, y + 20} }
  end
  return hint
end

for n = 1, 3 do
  _G["BuyStuffMapHint" .. n] = GoodsWindow(n, false)
  _G["BuyStuffMapHintCross" .. n] = GoodsWindow(n, true)
end

-- The tutorial's pointer at the map shop while the third level waits for it.
_shintEdu_1 = {
  windowStyle = Skin(260, 70),
  pos = {512, 384},
  data = { delay = 0, Text("text", "_shintEdu_1", {14, 8, 246, 62}) },
}

-- The map shop's hints over its items, by kind and the purchases made ("Hint"
-- + the kind's name + the count; the rope's "RopeUpgradeHint" + the count).
-- The buildings' are the level's own ("GameHint.lua").
local function ShopHint(name)
  return { windowStyle = Skin(280, 78), pos = {512, 384},
           data = { delay = 0.4, Text("text", name, {14, 8, 266, 70}) } }
end
for _, name in ipairs({"HintGardener0", "HintGardener1", "HintGardener2", "HintStorehouse0", "HintStorehouse1", "HintStorehouse2", "HintStorehouse3", "HintShopBox0", "HintShopBox1", "HintShopBox2", "HintShop0", "HintShop1", "HintShop2", "HintShop3", "HintShop4", "HintBoy0", "HintBoy1", "HintBoy2", "HintFairy0", "HintFairy1", "HintFairy2", "HintGarden0", "HintGarden1", "HintGarden2", "HintGarden3", "HintGarden4", "HintWaterwell0", "HintWaterwell1", "HintWaterwell2", "HintCage0", "HintCage1", "HintCage2", "RopeUpgradeHint0", "RopeUpgradeHint1", "RopeUpgradeHint2", "RopeUpgradeHint3"}) do
  _G[name] = ShopHint(name)
end
