-- The tutorial of level 8 on its first play: the buyer who falls asleep.
-- A hint file: one window a tip, its text the string of its name.
HintList = {
  "Edu8Sleeper",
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

Edu8Sleeper = Tip("Edu8Sleeper", 98)

-- The tips: group 0 on the field, group 1 in the storehouse window (level 3:
-- the thief). eventType 0 ends a tip with a click on its window; startTime -1
-- waits for the level's chooser; lock 1 stops the level while it shows. The level moves the tip onto
-- the sleeper; until then it stands in the sky, clear of the sale sign.
Education = {
  { iGroup = 0, eventType = 0, hintName = "Edu8Sleeper", hintPos = {512, 180}, startTime = -1, lock = 0 },
}
