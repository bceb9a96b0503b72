-- TomatoB: its clickable area from the plot's right cell (left, top, right, bottom),
-- the meshes behind the worker, the door's offsets (x facing right, y, x facing
-- left, two spare) and its five-frame door, per level.
OffHRect = {192, 168, 64, 24}
BackIndex1 = 5
DoorOff1 = {0, 0, 0, 0, 0}
Door1 = { Image = "building_door.png", Animation = { FramesCols = 5, FramesRows = 1, NumFrames = 5 } }
BackIndex2 = 5
DoorOff2 = {0, 0, 0, 0, 0}
Door2 = { Image = "building_door.png", Animation = { FramesCols = 5, FramesRows = 1, NumFrames = 5 } }
BackIndex3 = 5
DoorOff3 = {0, 0, 0, 0, 0}
Door3 = { Image = "building_door.png", Animation = { FramesCols = 5, FramesRows = 1, NumFrames = 5 } }
