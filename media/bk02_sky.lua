-- The sky behind background 2: four frames of drifting clouds, held over
-- the top of the screen.
Sky = {
  Image = "bk02_sky.jpg",
  Animation = { FramesCols = 1, FramesRows = 4, NumFrames = 4, Speed = 0.25, Loop = 1 },
  DrawEx = { {512, 160, 1, 1, 0, 0, 0, 0}, {512, 160, 1, 1, 0, 0, 0, 60} },
}
