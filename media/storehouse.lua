-- The storehouse's pictures.
-- The wooden flap drawn over each open store cell; it lifts while a unit
-- moves in or out.
BackDoor = {
  Image = "backdoor.png",
}

-- The barn front; its twelve openings are where the cells show their goods.
Storehouse = {
  Image = "storehouse.png",
}
-- One frame for each upgrade level.
Foundation = {
  Image = "storehouse_foundation.png",
  Animation = { FramesCols = 1, FramesRows = 4, NumFrames = 4 },
}
Roof = {
  Image = "storehouse_roof.png",
  Animation = { FramesCols = 1, FramesRows = 4, NumFrames = 4 },
}
-- The flag's pole; drawn mirrored when the door is on the right.
Pillar = {
  Image = "storehouse_pillar.png",
  Animation = { FramesCols = 1, FramesRows = 1, NumFrames = 1 },
}
-- One swing of the flag: the frame count decides how long a swing lasts.
Flag = {
  Image = "storehouse_flag.png",
  Animation = { FramesCols = 5, FramesRows = 4, NumFrames = 20 },
}
-- The planks nailed over a closed row, one frame for each upgrade level.
LockDoor = {
  Image = "storehouse_lock.png",
  Animation = { FramesCols = 1, FramesRows = 4, NumFrames = 4 },
}
