-- The buyers' hints, one a buyer kind in kind order (139 to 152), shown when
-- the pointer rests on a portrait of the HUD's strip: the buyer's portrait
-- and a line about how it behaves, the string of the hint's own name.
HintList = {
  "HintPeasant",
  "HintGirl",
  "HintPrince",
  "HintSleeper",
  "HintGeneral",
  "HintSmelly",
  "HintProfessor",
  "HintMusician",
  "HintFatB",
  "HintPrincess",
  "HintTramp",
  "HintFat",
  "HintCountess",
  "HintGrandma",
}

-- The pointer at a hint window's corner, as in "GameHint.lua".
hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

-- The hand pointing at a buyer who stopped on its way and waits for a click.
characterFinger = { Image = "character_finger.png", SrcRect = {0, 0, 128, 40},
                    Animation = { FramesCols = 4, FramesRows = 1, NumFrames = 4 } }

local Ink = {0.24, 0.14, 0.05, 1}

for k, name in ipairs(HintList) do
  local x = (k - 1) * 40
  _G[name] = {
    windowStyle = { Image = "hint_window.png", SrcRect = {0, 0, 72, 72}, WinSize = {300, 84}, AngleScrSize = {24, 24} },
    pos = {512, 384},
    data = {
      delay = 1,
      { dataType = "text", name = "text", Font = "font01.fnt", Caption = name,
        TextArea = {62, 10, 286, 74}, Colour = Ink, HAlign = "left", VAlign = "center" },
      { dataType = "image", name = "portrait", Image = "buyer_portraits.png", SrcRect = {x, 0, x + 40, 40},
        Pos = {14, 22} },
    },
  }
end
