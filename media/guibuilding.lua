-- The icons of the production queues, 23 x 23 each, eleven to a row:
-- 0 an open slot, 1 a closed slot, 2..4 the water buckets, 5..42 the goods
-- that can be ordered (84..112, 115..117, 119..124).
BuildingTaskList = {
  Image = "buildingtasklist.png",
  Animation = { FramesCols = 11, FramesRows = 4, NumFrames = 43 },
}

-- The progress panel over a working building: its frame, the filling that
-- grows upwards (100 pixels high) and the product and input icons.
Progressbar = { Image = "progressbar.png", SrcRect = {0, 0, 40, 156} }
Progressbar1 = { Image = "progressbar.png", SrcRect = {40, 0, 62, 100} }
IconsProgressList = {
  Image = "progressicons.png",
  Animation = { FramesCols = 11, FramesRows = 4, NumFrames = 43 },
}
