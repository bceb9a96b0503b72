-- The tutorial of level 3 on its first play: building the rope, the thief in the bushes, and the way
-- back to the garden's own tab once its gardener is hired.
-- A hint file: one window a tip, its text the string of its name.
HintList = {
  "Edu3Rope",
  "Edu3BuyRope",
  "Edu3RopeDone",
  "Edu3Thief",
  "Edu3GardenTab",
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

Edu3Rope = Tip("Edu3Rope", 98)
Edu3BuyRope = Tip("Edu3BuyRope", 76)
Edu3RopeDone = Tip("Edu3RopeDone", 98)
Edu3Thief = Tip("Edu3Thief", 120)
Edu3GardenTab = Tip("Edu3GardenTab", 98)

-- The tips: group 0 on the field, group 1 the thief, which points at him while he is out and ends
-- once he is caught or gone, group 4 the way back to a staffed garden's tab while its gardener's page is
-- up and it has nothing to do. eventType 0 ends a tip with a click on its window; startTime -1 waits
-- for the level's chooser; lock 1 stops the level while it shows.
Education = {
  { iGroup = 0, eventType = 1, hintName = "Edu3Rope", hintPos = {293, 263}, startTime = 2, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu3BuyRope", hintPos = {460, 710}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 0, hintName = "Edu3RopeDone", hintPos = {288, 400}, startTime = 0, lock = 0 },
  { iGroup = 1, eventType = 1, hintName = "Edu3Thief", hintPos = {928, 575}, startTime = -1, lock = 0 },
  { iGroup = 4, eventType = 1, hintName = "Edu3GardenTab", hintPos = {70, 642}, startTime = -1, lock = 0 },
}
