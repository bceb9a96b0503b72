-- Two birds circling over background 4.
Bird = {
  Image = "bk_bird.png",
  Animation = { FramesCols = 4, FramesRows = 1, NumFrames = 4 },
}

BirdPath1 = {
  Velocity = 70,
  Loop = 1,
  List2 = { {-60, 120}, {250, 70}, {560, 130}, {900, 90}, {1090, 150}, {700, 200}, {300, 160}, {-60, 120} },
}

BirdPath2 = {
  Velocity = 55,
  Loop = 1,
  List2 = { {1090, 60}, {760, 110}, {420, 50}, {120, 100}, {-70, 40}, {300, 30}, {700, 80}, {1090, 60} },
}
