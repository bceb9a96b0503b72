-- The characters' stand-in figures until they walk: frame 0 nobody,
-- 1 the worker boy, 2 the fairy, 3 the gardener, each 48 x 40.
Figures = {
  Image = "panel_icons.png",
  SrcRect = {0, 160, 192, 200},
  Animation = { FramesCols = 4, FramesRows = 1, NumFrames = 4 },
}
