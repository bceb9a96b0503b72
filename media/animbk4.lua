-- Animated pieces a level on background 4 may place among its tile
-- layers: a waving pennant (a sprite) and a clump of reeds swaying in the
-- wind (a mesh whose top corners move).
Flag = {
  Image = "animbk_flag.png",
  Animation = { FramesCols = 4, FramesRows = 1, NumFrames = 4, Speed = 6, Loop = 1 },
  DrawEx = { {0, 0, 1, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 60} },
}

Reeds = {
  Image = "animbk_reeds.png",
  NumsCell = {2, 2},
  MeshSize = {128, 128},
  Animation = {
    FramesList = {
      {0, 0, 0, 64, 0, 0, 64, 64, 64},
      {1.5, 8, 0, 72, 0, 0, 64, 64, 64},
      {3, 0, 0, 64, 0, 0, 64, 64, 64},
    },
  },
}
