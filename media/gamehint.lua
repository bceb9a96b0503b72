-- The hint windows of the farm objects: the production buildings' hints by
-- kind, for a plot for sale and for each level, then the gardens, the
-- wells, the climbing places, the storehouse and the shop. Each window is a
-- bubble of the skin in "hint_window.png" holding one text, the string of
-- the hint's own name; a building's also shows its product.
HintList = {
  "HintMillBuyTable",
  "HintMill0",
  "HintMill1",
  "HintMill2",
  "HintJuicerBuyTable",
  "HintJuicer0",
  "HintJuicer1",
  "HintJuicer2",
  "HintTomatoBBuyTable",
  "HintTomatoB0",
  "HintTomatoB1",
  "HintTomatoB2",
  "HintRoasterBuyTable",
  "HintRoaster0",
  "HintRoaster1",
  "HintRoaster2",
  "HintConfectioneryBuyTable",
  "HintConfectionery0",
  "HintConfectionery1",
  "HintConfectionery2",
  "HintBakeryBuyTable",
  "HintBakery0",
  "HintBakery1",
  "HintBakery2",
  "HintOilBBuyTable",
  "HintOilB0",
  "HintOilB1",
  "HintOilB2",
  "HintSandwichBBuyTable",
  "HintSandwichB0",
  "HintSandwichB1",
  "HintSandwichB2",
  "HintDoughBBuyTable",
  "HintDoughB0",
  "HintDoughB1",
  "HintDoughB2",
  "HintPackingBuyTable",
  "HintPacking0",
  "HintPacking1",
  "HintPacking2",
  "HintFriedPotatoesBuyTable",
  "HintFriedPotatoes0",
  "HintFriedPotatoes1",
  "HintFriedPotatoes2",
  -- The gardens, the wells and the climbing places.
  "GardenHint",
  "BuyTableGardenHint",
  "WaterwellHint",
  "BuyTableRopeHint",
  "RopeHint1",
  "RopeHint2",
  "RopeHint3",
  "RopeHint4",
  "StorehouseHint",
  "FlagHint",
  "ShopHint",
  "ShopBoxHint",
}

-- The pointer at the window's corner; frame 0 points down and to the left,
-- the others are its mirror images.
hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

local Ink = {0.24, 0.14, 0.05, 1}

local function Skin(width, height)
  return { Image = "hint_window.png", SrcRect = {0, 0, 72, 72}, WinSize = {width, height}, AngleScrSize = {24, 24} }
end

-- A window of the given size whose text fills it from `left`.
local function Window(name, width, height, left)
  return {
    windowStyle = Skin(width, height),
    pos = {512, 384},
    data = {
      delay = 2,
      { dataType = "text", name = "text", Font = "font01.fnt", Caption = name,
        TextArea = {left, 10, width - 14, height - 10}, Colour = Ink, HAlign = "left", VAlign = "center" },
    },
  }
end

-- The production buildings, in kind order, with the frame of their product
-- on the HUD's order buttons ("panel_icons.png", 48 x 40, ten a row).
local Buildings = { "Mill", "Juicer", "TomatoB", "Roaster", "Confectionery", "Bakery", "OilB", "SandwichB",
                    "DoughB", "Packing", "FriedPotatoes" }
for k, building in ipairs(Buildings) do
  local frame = 1 + (k - 1) * 3
  local x, y = (frame % 10) * 48, math.floor(frame / 10) * 40
  local function Icon(hint)
    hint.data[2] = { dataType = "image", name = "icon", Image = "panel_icons.png", SrcRect = {x, y, x + 48, y + 40},
                     Pos = {14, 14} }
    return hint
  end
  local name = "Hint" .. building .. "BuyTable"
  _G[name] = Icon(Window(name, 320, 84, 70))
  for level = 0, 2 do
    name = "Hint" .. building .. level
    _G[name] = Icon(Window(name, 320, 124, 70))
  end
end

GardenHint = Window("GardenHint", 300, 124, 16)
BuyTableGardenHint = Window("BuyTableGardenHint", 300, 76, 16)
WaterwellHint = Window("WaterwellHint", 300, 98, 16)
BuyTableRopeHint = Window("BuyTableRopeHint", 300, 76, 16)
RopeHint1 = Window("RopeHint1", 300, 76, 16)
RopeHint2 = Window("RopeHint2", 300, 98, 16)
RopeHint3 = Window("RopeHint3", 300, 98, 16)
RopeHint4 = Window("RopeHint4", 300, 98, 16)
StorehouseHint = Window("StorehouseHint", 300, 110, 16)
FlagHint = Window("FlagHint", 300, 98, 16)
ShopHint = Window("ShopHint", 300, 110, 16)
ShopBoxHint = Window("ShopBoxHint", 300, 76, 16)
