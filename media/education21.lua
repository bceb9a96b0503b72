-- The tutorial of level 21 on its first play: goods bought for the storehouse, and the way back to a
-- staffed garden's or building's own tab once its worker is hired.
-- A hint file: one window a tip, its text the string of its name.
HintList = {
  "Edu21Offer",
  "Edu21Open",
  "Edu21BuyPage",
  "Edu21Buy",
  "Edu21GardenTab",
  "Edu21BuildingTab",
}

-- The pointer at a hint window's corner, as in "GameHint.lua".
hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

-- look: cornerType fixes the corner the pointer hangs from (1: the window opens right and up); width, when
-- not 300. The storehouse's tips open above it, clear of its flag and of the shop's shelves.
local function Tip(name, height, look)
  look = look or {}
  local width = look.width or 300
  return {
    windowStyle = { Image = "hint_window.png", SrcRect = {0, 0, 72, 72}, WinSize = {width, height},
                    AngleScrSize = {24, 24} },
    pos = {512, 384},
    cornerType = look.cornerType,
    data = {
      delay = 1.2,
      { dataType = "text", name = "text", Font = "font01.fnt", Caption = name,
        TextArea = {16, 10, width - 14, height - 10}, Colour = {0.24, 0.14, 0.05, 1}, HAlign = "left",
        VAlign = "center" },
    },
  }
end

Edu21Offer = Tip("Edu21Offer", 76, { cornerType = 1, width = 340 })
Edu21Open = Tip("Edu21Open", 76, { cornerType = 1, width = 340 })
Edu21BuyPage = Tip("Edu21BuyPage", 76)
Edu21Buy = Tip("Edu21Buy", 98)
Edu21GardenTab = Tip("Edu21GardenTab", 98)
Edu21BuildingTab = Tip("Edu21BuildingTab", 98)

-- The tips: group 0 on the field, group 1 in the storehouse window (level 3:
-- the thief), group 4 the way back to a staffed garden's (tip 0) or building's
-- (tip 1) tab while its worker's page is up and it has nothing to do.
-- eventType 0 ends a tip with a click on its window; startTime -1
-- waits for the level's chooser; lock 1 stops the level while it shows.
Education = {
  { iGroup = 0, eventType = 0, hintName = "Edu21Offer", hintPos = {70, 453}, startTime = 3, lock = 0 },
  { iGroup = 0, eventType = 0, hintName = "Edu21Open", hintPos = {70, 453}, startTime = 0, lock = 0 },
  { iGroup = 1, eventType = 1, hintName = "Edu21BuyPage", hintPos = {760, 50}, startTime = -1, lock = 0 },
  { iGroup = 1, eventType = 0, hintName = "Edu21Buy", hintPos = {404, 190}, startTime = 0, lock = 0 },
  { iGroup = 4, eventType = 1, hintName = "Edu21GardenTab", hintPos = {70, 642}, startTime = -1, lock = 0 },
  { iGroup = 4, eventType = 1, hintName = "Edu21BuildingTab", hintPos = {70, 642}, startTime = -1, lock = 0 },
}
