-- The tutorial of level 1 on its first play. The tips are read and saved
-- with the level; they show once the hint windows exist.
HintList = {
}

-- The pointer at a hint window's corner, as in "GameHint.lua".
hintCorners = { Image = "hint_window.png", SrcRect = {0, 80, 192, 134},
                Animation = { FramesCols = 4, FramesRows = 1 } }

Education = {
  { iGroup = 0, eventType = 0, hintName = "EduGarden", hintPos = {300, 400}, startTime = 2, lock = 0 },
  { iGroup = 0, eventType = 1, hintName = "EduOrder", hintPos = {300, 400}, startTime = -1, lock = 0 },
  { iGroup = 1, eventType = 0, hintName = "EduStore", hintPos = {512, 300}, startTime = -1, lock = 0 },
}
