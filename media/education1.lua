-- The tutorial of level 1 on its first play: the garden, the seeds, the shop's shelves, the first buyer and the money;
-- while those wait for their moment, the rope the mill's worker needs and the mill's first flour.
-- A hint file: one window a tip, its text the string of its name.
HintList = {
  "Edu1Welcome",
  "Edu1Garden",
  "Edu1Seeds",
  "Edu1Storehouse",
  "Edu1Buyer",
  "Edu1Money",
  "Edu1StoreWindow",
  "Edu1Rope",
  "Edu1BuyRope",
  "Edu1Mill",
  "Edu1Flour",
}

-- The pointer at a hint window's corner, as in "GameHint.lua".
hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

-- look: cornerType fixes the corner the pointer hangs from (1: the window opens right and up);
-- isCornered = 0 draws a closed note without a pointer; width, when not 300.
local function Tip(name, height, look)
  look = look or {}
  local width = look.width or 300
  return {
    windowStyle = { Image = "hint_window.png", SrcRect = {0, 0, 72, 72}, WinSize = {width, height},
                    AngleScrSize = {24, 24} },
    pos = {512, 384},
    cornerType = look.cornerType,
    isCornered = look.isCornered,
    data = {
      delay = 1.2,
      { dataType = "text", name = "text", Font = "font01.fnt", Caption = name,
        TextArea = {16, 10, width - 14, height - 10}, Colour = {0.24, 0.14, 0.05, 1}, HAlign = "left", VAlign = "center" },
    },
  }
end

Edu1Welcome = Tip("Edu1Welcome", 120, { isCornered = 0 })
Edu1Garden = Tip("Edu1Garden", 76)
Edu1Seeds = Tip("Edu1Seeds", 80)
Edu1Storehouse = Tip("Edu1Storehouse", 98, { cornerType = 1, width = 340 })
Edu1Buyer = Tip("Edu1Buyer", 120, { isCornered = 0 })
Edu1Money = Tip("Edu1Money", 120)
Edu1StoreWindow = Tip("Edu1StoreWindow", 142)
Edu1Rope = Tip("Edu1Rope", 98, { cornerType = 1 })
Edu1BuyRope = Tip("Edu1BuyRope", 76)
Edu1Mill = Tip("Edu1Mill", 76, { cornerType = 1 })
Edu1Flour = Tip("Edu1Flour", 80, { width = 380 })

-- The tips: group 0 on the field, group 1 in the storehouse window once it holds a good, group 2 the
-- rope and the mill. eventType 0 ends a tip with a click on its window; startTime -1 waits for the
-- level's chooser; lock 1 stops the level while it shows. The notes that point at nothing stand in the
-- sky, clear of the yard they speak of; the storehouse's tip opens above it, clear of the shop's shelves.
-- The order tips point low on their buttons and stay short, so that they open under the tab labels.
Education = {
  { iGroup = 0, eventType = 0, hintName = "Edu1Welcome", hintPos = {360, 150}, startTime = 2, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu1Garden", hintPos = {660, 395}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu1Seeds", hintPos = {272, 756}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu1Storehouse", hintPos = {70, 453}, startTime = -1, lock = 0 },
  { iGroup = 0, eventType = 0, hintName = "Edu1Buyer", hintPos = {360, 150}, startTime = -1, lock = 1 },
  { iGroup = 0, eventType = 0, hintName = "Edu1Money", hintPos = {676, 30}, startTime = -1, lock = 1 },
  { iGroup = 1, eventType = 0, hintName = "Edu1StoreWindow", hintPos = {364, 190}, startTime = -1, lock = 0 },
  { iGroup = 2, eventType = 1, hintName = "Edu1Rope", hintPos = {324, 346}, startTime = 0, lock = 0 },
  { iGroup = 2, eventType = 1, hintName = "Edu1BuyRope", hintPos = {460, 710}, startTime = 0, lock = 0 },
  { iGroup = 2, eventType = 1, hintName = "Edu1Mill", hintPos = {248, 300}, startTime = 0, lock = 0 },
  { iGroup = 2, eventType = 1, hintName = "Edu1Flour", hintPos = {272, 756}, startTime = 0, lock = 0 },
}
