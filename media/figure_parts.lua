-- The demo figure's body parts, cut from one sheet.
Body = { Image = "figure_parts.png", SrcRect = {0, 0, 32, 48} }
Head = { Image = "figure_parts.png", SrcRect = {32, 0, 64, 32} }
Arm = { Image = "figure_parts.png", SrcRect = {64, 0, 96, 32},
        Animation = { FramesCols = 2, FramesRows = 1 } }
Hand = { Image = "figure_parts.png", SrcRect = {96, 0, 112, 16} }
