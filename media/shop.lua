-- The shop's pictures. The stall's parts lie on "storeparts.png" with the
-- storehouse's, each cut out by its SrcRect, so a building draws in one go.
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

-- The stall, one frame for each stall level; its offsets put its top left
-- corner at the clickable area's.
Shop = {
  Image = "storeparts.png",
  SrcRect = { 0, 0, 700, 190 },
  Animation = { FramesCols = 5, FramesRows = 1, NumFrames = 5 },
}
-- The awning behind the stall from level 1 on.
Back = {
  Image = "storeparts.png",
  SrcRect = { 702, 0, 872, 200 },
  Animation = { FramesCols = 1, FramesRows = 5, NumFrames = 5 },
}
-- One shelf half, drawn on each side of the stall.
MainBox = {
  Image = "storeparts.png",
  SrcRect = { 680, 208, 800, 342 },
  Animation = { FramesCols = 1, FramesRows = 1, NumFrames = 1 },
}
-- The planks over a closed shelf row.
LockDoor = {
  Image = "storeparts.png",
  SrcRect = { 908, 136, 980, 164 },
  Animation = { FramesCols = 1, FramesRows = 1, NumFrames = 1 },
}
-- The empty plot while the right shelves are not bought.
FoundationStoreShop = {
  Image = "storeparts.png",
  SrcRect = { 874, 166, 994, 206 },
  Animation = { FramesCols = 1, FramesRows = 1, NumFrames = 1 },
}
ShopOffset1 = { -13, -180 }
ShopOffset2 = { -13, -180 }
ShopOffset3 = { -13, -180 }
ShopOffset4 = { -13, -180 }
ShopOffset5 = { -13, -180 }
-- The awning behind the stall, its top just under the floor overhead.
BackOffset2 = { -28, -150 }
BackOffset3 = { -28, -150 }
BackOffset4 = { -28, -150 }
BackOffset5 = { -28, -150 }
MainBoxOffsetL = { -132, -122 }
MainBoxOffsetR = { 94, -122 }
