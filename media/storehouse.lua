-- The storehouse's pictures, cut out of "storeparts.png" by their SrcRect
-- (the sheet it shares with the shop, so a building draws in one go).
-- The wooden flap drawn over each open store cell; it lifts while a unit
-- moves in or out.
BackDoor = {
  Image = "storeparts.png",
  SrcRect = { 874, 136, 906, 156 },
}

-- The barn front; its twelve openings are where the cells show their goods.
Storehouse = {
  Image = "storeparts.png",
  SrcRect = { 874, 0, 994, 134 },
}
-- One frame for each upgrade level.
Foundation = {
  Image = "storeparts.png",
  SrcRect = { 552, 208, 678, 288 },
  Animation = { FramesCols = 1, FramesRows = 4, NumFrames = 4 },
}
Roof = {
  Image = "storeparts.png",
  SrcRect = { 418, 208, 550, 296 },
  Animation = { FramesCols = 1, FramesRows = 4, NumFrames = 4 },
}
-- The flag's pole; drawn mirrored when the door is on the right.
Pillar = {
  Image = "storeparts.png",
  SrcRect = { 802, 208, 832, 368 },
  Animation = { FramesCols = 1, FramesRows = 1, NumFrames = 1 },
}
-- One swing of the flag: the frame count decides how long a swing lasts.
Flag = {
  Image = "storeparts.png",
  SrcRect = { 0, 208, 300, 344 },
  Animation = { FramesCols = 5, FramesRows = 4, NumFrames = 20 },
}
-- The planks nailed over a closed row, one frame for each upgrade level.
LockDoor = {
  Image = "storeparts.png",
  SrcRect = { 302, 208, 416, 336 },
  Animation = { FramesCols = 1, FramesRows = 4, NumFrames = 4 },
}
