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

-- The stall, one frame for each stall level; its offsets put its top left
-- corner at the clickable area's.
Shop = {
  Image = "shop.png",
  Animation = { FramesCols = 5, FramesRows = 1, NumFrames = 5 },
}
-- The awning behind the stall from level 1 on.
Back = {
  Image = "shop_back.png",
  Animation = { FramesCols = 1, FramesRows = 5, NumFrames = 5 },
}
-- One shelf half, drawn on each side of the stall.
MainBox = {
  Image = "shop_box.png",
  Animation = { FramesCols = 1, FramesRows = 1, NumFrames = 1 },
}
-- The planks over a closed shelf row.
LockDoor = {
  Image = "shop_lock.png",
  Animation = { FramesCols = 1, FramesRows = 1, NumFrames = 1 },
}
-- The empty plot while the right shelves are not bought.
FoundationStoreShop = {
  Image = "shop_foundation.png",
  Animation = { FramesCols = 1, FramesRows = 1, NumFrames = 1 },
}
ShopOffset1 = { -13, -180 }
ShopOffset2 = { -13, -180 }
ShopOffset3 = { -13, -180 }
ShopOffset4 = { -13, -180 }
ShopOffset5 = { -13, -180 }
BackOffset2 = { -28, -200 }
BackOffset3 = { -28, -200 }
BackOffset4 = { -28, -200 }
BackOffset5 = { -28, -200 }
MainBoxOffsetL = { -132, -122 }
MainBoxOffsetR = { 94, -122 }
