-- The tutorial of level 1 on its first play: the garden, the seeds, the shop's shelves, the first buyer and the money.
-- A hint file: one window a tip, its text the string of its name.
HintList = {
  "Edu1Welcome",
  "Edu1Garden",
  "Edu1Seeds",
  "Edu1Storehouse",
  "Edu1Buyer",
  "Edu1Money",
  "Edu1StoreWindow",
}

-- The pointer at a hint window's corner, as in "GameHint.lua".
hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

local function Tip(name, height)
  return {
    windowStyle = { Image = "hint_window.png", SrcRect = {0, 0, 72, 72}, WinSize = {300, height},
                    AngleScrSize = {24, 24} },
    pos = {512, 384},
    data = {
      delay = 1.2,
      { dataType = "text", name = "text", Font = "font01.fnt", Caption = name,
        TextArea = {16, 10, 286, height - 10}, Colour = {0.24, 0.14, 0.05, 1}, HAlign = "left", VAlign = "center" },
    },
  }
end

Edu1Welcome = Tip("Edu1Welcome", 120)
Edu1Garden = Tip("Edu1Garden", 76)
Edu1Seeds = Tip("Edu1Seeds", 98)
Edu1Storehouse = Tip("Edu1Storehouse", 120)
Edu1Buyer = Tip("Edu1Buyer", 120)
Edu1Money = Tip("Edu1Money", 120)
Edu1StoreWindow = Tip("Edu1StoreWindow", 142)

-- The tips: group 0 on the field, group 1 in the storehouse window (level 3:
-- the thief). eventType 0 ends a tip with a click on its window; startTime -1
-- waits for the level's chooser; lock 1 stops the level while it shows.
Education = {
  { iGroup = 0, eventType = 0, hintName = "Edu1Welcome", hintPos = {360, 300}, startTime = 2, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu1Garden", hintPos = {660, 395}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu1Seeds", hintPos = {240, 700}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu1Storehouse", hintPos = {124, 530}, startTime = -1, lock = 0 },
  { iGroup = 0, eventType = 0, hintName = "Edu1Buyer", hintPos = {600, 520}, startTime = -1, lock = 1 },
  { iGroup = 0, eventType = 0, hintName = "Edu1Money", hintPos = {676, 30}, startTime = -1, lock = 1 },
  { iGroup = 1, eventType = 0, hintName = "Edu1StoreWindow", hintPos = {364, 190}, startTime = 0, lock = 0 },
}
