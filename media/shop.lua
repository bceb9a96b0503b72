-- The shop's pictures.
-- The coin that rises where money is paid: eight frames of 32 x 32 in one
-- row, one turn of the coin, played at 15 frames a second by the game.
MoneyAnimatedSprite = {
  Image = "moneycoin.png",
  Animation = { FramesCols = 8, FramesRows = 1, NumFrames = 8 },
}
