-- The map shop's tutorial, on the first visit after two levels while the
-- rope is not bought: a welcome that holds the shop until it is clicked
-- away, then a pointer at the rope, which the rope's purchase ends. The shop
-- runs it; no level's chooser steers it.
HintList = {
  "EduShopWelcome",
  "EduShopRope",
}

hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

local function Tip(name, width, height)
  return {
    windowStyle = { Image = "hint_window.png", SrcRect = {0, 0, 72, 72}, WinSize = {width, height},
                    AngleScrSize = {24, 24} },
    pos = {512, 384},
    data = {
      delay = 1.2,
      { dataType = "text", name = "text", Font = "font01.fnt", Caption = name,
        TextArea = {16, 10, width - 14, height - 10}, Colour = {0.24, 0.14, 0.05, 1}, HAlign = "left",
        VAlign = "center" },
    },
  }
end

EduShopWelcome = Tip("EduShopWelcome", 340, 120)
EduShopRope = Tip("EduShopRope", 300, 98)

-- lock 1 holds the shop (dimmed, no purchase) while the tip shows; -1 lets
-- the player buy.
Education = {
  { iGroup = 0, eventType = 0, hintName = "EduShopWelcome", hintPos = {512, 300}, startTime = 0, lock = 1 },
  { iGroup = 0, eventType = 1, hintName = "EduShopRope", hintPos = {724, 711}, startTime = 0, lock = -1 },
}
