-- The tutorial of level 4 on its first play: buying the juicer and its first order, and, once its
-- worker is hired, the way back to the juicer's own page where that order is given.
-- A hint file: one window a tip, its text the string of its name.
HintList = {
  "Edu4Plot",
  "Edu4BuyPlot",
  "Edu4Juice",
  "Edu4Press",
  "Edu4PressTab",
}

-- The pointer at a hint window's corner, as in "GameHint.lua".
hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

-- look: cornerType fixes the corner the pointer hangs from (1: the window opens right and up).
local function Tip(name, height, look)
  look = look or {}
  return {
    windowStyle = { Image = "hint_window.png", SrcRect = {0, 0, 72, 72}, WinSize = {300, height},
                    AngleScrSize = {24, 24} },
    pos = {512, 384},
    cornerType = look.cornerType,
    data = {
      delay = 1.2,
      { dataType = "text", name = "text", Font = "font01.fnt", Caption = name,
        TextArea = {16, 10, 286, height - 10}, Colour = {0.24, 0.14, 0.05, 1}, HAlign = "left", VAlign = "center" },
    },
  }
end

Edu4Plot = Tip("Edu4Plot", 76, { cornerType = 1 })
Edu4BuyPlot = Tip("Edu4BuyPlot", 76)
Edu4Juice = Tip("Edu4Juice", 80)
Edu4Press = Tip("Edu4Press", 76, { cornerType = 1 })
Edu4PressTab = Tip("Edu4PressTab", 76)

-- The tips: group 0 on the field, group 3 the way back to the juicer's page while the order's tip
-- waits for it (the juicer, pointed at where it stands, or its tab above the panel). eventType 0 ends a
-- tip with a click on its window; startTime -1 waits for the level's chooser (the order's tip, once the
-- juicer has its worker); lock 1 stops the level while it shows. The order's tip points low on its button
-- and stays short, so that it opens under the tab labels.
Education = {
  { iGroup = 0, eventType = 1, hintName = "Edu4Plot", hintPos = {545, 305}, startTime = 2, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu4BuyPlot", hintPos = {340, 720}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu4Juice", hintPos = {272, 756}, startTime = -1, lock = 0 },
  { iGroup = 3, eventType = 1, hintName = "Edu4Press", hintPos = {545, 305}, startTime = -1, lock = 0 },
  { iGroup = 3, eventType = 1, hintName = "Edu4PressTab", hintPos = {70, 642}, startTime = -1, lock = 0 },
}
