-- The buyers' entry and exit arrow: one 64 x 48 frame per background, in
-- background order; the game mirrors it to point away from the middle.
BuyersArrow = {
  Image = "buyersarrow.png",
  Animation = { FramesCols = 4, FramesRows = 1, NumFrames = 4 },
}
