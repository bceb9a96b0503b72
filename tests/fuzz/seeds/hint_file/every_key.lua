HintList = { "Open", "Pointed", "Fixed", "Inner", "Bare", "Items", 7 }
hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134}, Animation = { FramesCols = 4, FramesRows = 1 } }
local Skin = { Image = "hint_window.png", SrcRect = {0, 0, 72, 72}, WinSize = {55.9, 43.2}, AngleScrSize = {24, 24} }
Open = { windowStyle = Skin, pos = {100, 100}, isCornered = 0,
         data = { { dataType = "image", name = "pic", Image = "panel_icons.png", SrcRect = {48, 0, 96, 40}, Pos = {20, 15} } } }
Pointed = { windowStyle = Skin, pos = {600, 500} }
Fixed = { windowStyle = Skin, pos = {900, 100}, cornerType = 1.7, isClickable = 1 }
Inner = { pos = {10, 20}, data = { windowStyle = Skin, delay = 0.5 } }
Bare = { pos = {10, 20}, data = { delay = 1 } }
Items = { windowStyle = Skin, data = {
  { dataType = "image", Image = "hint_window.png", SrcRect = {0, 0, 10, 10} },
  { dataType = "text", name = "t", Font = "font01.fnt", Caption = "ShopHint", TextArea = {10, 10, 200, 60},
    Colour = {0.2, 0.1, 0, 1}, HAlign = "left", VAlign = "center", ClipRect = {0, 0, 100, 30} },
  { dataType = "text", Font = "font01.fnt", Caption = "FlagHint", TextArea = {10, 10, 200, 60} },
  { dataType = "Image", name = "capital" },
  { dataType = "image", name = "pic", SrcRect = {0, 0, 10, 10} },
  { dataType = "image", name = "pic", SrcRect = {10, 0, 20, 10} },
} }
_G["7"] = { windowStyle = { Image = "hint_window.png", WinSize = {3000, 2}, AngleScrSize = {36, 36} }, cornerType = -2 }
