-- Bakery: its clickable area from the plot's right cell (left, top, right, bottom),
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
-- The working frames, copied onto the oven while a product is made.
Working1 = { Image = "bakery_on.png", Animation = { FramesList = { {64, 192, 112, 240}, {112, 192, 160, 240}, {160, 192, 208, 240}, {208, 192, 256, 240} } } }
Working2 = { Image = "bakery_on.png", Animation = { FramesList = { {64, 192, 112, 240}, {112, 192, 160, 240}, {160, 192, 208, 240}, {208, 192, 256, 240} } } }
Working3 = { Image = "bakery_on.png", Animation = { FramesList = { {64, 192, 112, 240}, {112, 192, 160, 240}, {160, 192, 208, 240}, {208, 192, 256, 240} } } }
