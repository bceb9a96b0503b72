-- The tutorial of level 2 on its first play. The tips are read and saved
-- with the level; they show once the hint windows exist.
HintList = {
}

-- The pointer at a hint window's corner, as in "GameHint.lua".
hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

Education = {
  { iGroup = 0, eventType = 0, hintName = "EduWell", hintPos = {600, 400}, startTime = 2, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "EduGardener", hintPos = {300, 400}, startTime = -1, lock = 0 },
}
