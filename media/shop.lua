-- The shop's pictures.
-- The coin that rises where money is paid: eight frames of 32 x 32 in one
-- row, one turn of the coin, played at 15 frames a second by the game.
MoneyAnimatedSprite = {
  Image = "moneycoin.png",
  Animation = { FramesCols = 8, FramesRows = 1, NumFrames = 8 },
}

-- The goods pictures of the store cells: 28 frames of 44 x 28, seven to a
-- row, numbered as the game numbers goods pictures (the crops first, money
-- last); a cell shows x 7..37, y 0..26 of a frame.
ShopObj = {
  Image = "shopgoods.png",
  Animation = { FramesCols = 7, FramesRows = 4, NumFrames = 28 },
}
