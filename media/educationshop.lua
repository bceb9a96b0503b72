-- The map shop's tutorial, on the first visit after two levels while the
-- rope is not bought: a welcome that holds the shop until it is clicked
-- away, then, once the money covers the rope, a pointer at the rope's
-- button, beside the rope and clear of the money and the way back, which a
-- click or the rope's purchase ends.
-- The shop runs it; no level's chooser steers it.
HintList = {
  "EduShopWelcome",
  "EduShopRope",
}

hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

-- look: cornerType fixes the corner the pointer hangs from (1: the window opens right and up);
-- isCornered = 0 draws a closed note without a pointer.
local function Tip(name, width, height, look)
  look = look or {}
  return {
    windowStyle = { Image = "hint_window.png", SrcRect = {0, 0, 72, 72}, WinSize = {width, height},
                    AngleScrSize = {24, 24} },
    pos = {512, 384},
    cornerType = look.cornerType,
    isCornered = look.isCornered,
    data = {
      delay = 1.2,
      { dataType = "text", name = "text", Font = "font01.fnt", Caption = name,
        TextArea = {16, 10, width - 14, height - 10}, Colour = {0.24, 0.14, 0.05, 1}, HAlign = "left",
        VAlign = "center" },
    },
  }
end

EduShopWelcome = Tip("EduShopWelcome", 340, 120, { isCornered = 0 })
EduShopRope = Tip("EduShopRope", 230, 164, { cornerType = 1 })

-- lock 1 holds the shop (dimmed, no purchase) while the tip shows; -1 lets
-- the player buy.
Education = {
  { iGroup = 0, eventType = 0, hintName = "EduShopWelcome", hintPos = {682, 290}, startTime = 0, lock = 1 },
  { iGroup = 0, eventType = 0, hintName = "EduShopRope", hintPos = {768, 704}, startTime = -1, lock = -1 },
}
