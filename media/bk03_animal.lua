-- Animals on background 3: {x, y, sprite, pause, scale, active, alpha}.
Duck = {
  Image = "bk_duck.png",
  Animation = { FramesCols = 4, FramesRows = 1, NumFrames = 4 },
}

Sheep = {
  Image = "bk_sheep.png",
  Animation = { FramesCols = 4, FramesRows = 1, NumFrames = 4 },
}

AllObjects = {
  {700, 600, "Duck", 3, 1, 1, 1},
  {820, 640, "Duck", 4, 0.8, 1, 1},
  {120, 330, "Sheep", 5, 1, 1, 1},
  {620, 330, "Sheep", 6, 0.8, 1, 1},
}
