-- The tutorial of level 2 on its first play: buying the garden plot, hiring the gardener and ordering water at the well;
-- while those wait for their moment, the rope the juicer's worker needs.
-- A hint file: one window a tip, its text the string of its name.
HintList = {
  "Edu2Plot",
  "Edu2BuyPlot",
  "Edu2Garden",
  "Edu2GardenerTab",
  "Edu2HireGardener",
  "Edu2NoMoney",
  "Edu2WaitMoney",
  "Edu2SeedsNow",
  "Edu2Well",
  "Edu2WellAgain",
  "Edu2Bucket",
  "Edu2Rope",
  "Edu2BuyRope",
}

-- The pointer at a hint window's corner, as in "GameHint.lua".
hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

-- look: cornerType fixes the corner the pointer hangs from (1: the window opens right and up, 3: right and
-- down); width, when not 300. The well's tips open clear of the juicer; the rope's opens down from its board,
-- the one way clear of the juicer, the storehouse and the ketchup house's sale sign.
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
        TextArea = {16, 10, width - 14, height - 10}, Colour = {0.24, 0.14, 0.05, 1}, HAlign = "left", VAlign = "center" },
    },
  }
end

Edu2Plot = Tip("Edu2Plot", 76)
Edu2BuyPlot = Tip("Edu2BuyPlot", 76)
Edu2Garden = Tip("Edu2Garden", 76)
Edu2GardenerTab = Tip("Edu2GardenerTab", 76)
Edu2HireGardener = Tip("Edu2HireGardener", 76)
Edu2NoMoney = Tip("Edu2NoMoney", 98)
Edu2WaitMoney = Tip("Edu2WaitMoney", 76)
Edu2SeedsNow = Tip("Edu2SeedsNow", 76)
Edu2Well = Tip("Edu2Well", 76, { cornerType = 1, width = 280 })
Edu2WellAgain = Tip("Edu2WellAgain", 98, { cornerType = 1, width = 280 })
Edu2Bucket = Tip("Edu2Bucket", 80)
Edu2Rope = Tip("Edu2Rope", 98, { cornerType = 3, width = 290 })
Edu2BuyRope = Tip("Edu2BuyRope", 76)

-- The tips: group 0 on the field, group 2 the rope. eventType 0 ends a tip with a click on its window;
-- startTime -1 waits for the level's chooser; lock 1 stops the level while it shows. The bucket's tip points
-- low on its button and stays short, so that it opens under the tab labels.
Education = {
  { iGroup = 0, eventType = 1, hintName = "Edu2Plot", hintPos = {830, 384}, startTime = 2, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu2BuyPlot", hintPos = {340, 720}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu2Garden", hintPos = {830, 384}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu2GardenerTab", hintPos = {300, 650}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu2HireGardener", hintPos = {272, 756}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 0, hintName = "Edu2NoMoney", hintPos = {505, 500}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu2WaitMoney", hintPos = {676, 30}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 0, hintName = "Edu2SeedsNow", hintPos = {896, 380}, startTime = 0, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu2Well", hintPos = {730, 330}, startTime = -1, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu2WellAgain", hintPos = {730, 330}, startTime = -1, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "Edu2Bucket", hintPos = {272, 756}, startTime = 0, lock = 0 },
  { iGroup = 2, eventType = 1, hintName = "Edu2Rope", hintPos = {262, 420}, startTime = 0, lock = 0 },
  { iGroup = 2, eventType = 1, hintName = "Edu2BuyRope", hintPos = {460, 710}, startTime = 0, lock = 0 },
}
