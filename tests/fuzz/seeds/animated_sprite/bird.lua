Bird = {
  Image = "cursor.png",
  SrcRect = {0, 0, 64, 32},
  MoveUV = {0.1, 0},
  Animation = { Loop = 1, Speed = 8, FramesCols = 4, FramesRows = 2, NumFrames = 7 },
}
Flower = {
  Image = "topborder.jpg",
  Animation = { Speed = 2, FramesList = { {0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 48, 16} } },
  DrawEx = { Type = 0, {0, 0, 1, 1, 0, 0, 0, 0}, {10, 5, 2, 2, 1.5, 3, 3, 1} },
}
Badge = {
  Image = "cursor.png",
  DrawScale = { {0, 0, 10, 10, 0}, {5, 5, 40, 40, 2} },
}
Bar = {
  Image = "cursor.png",
  DrawClip = { Type = 2, {0, 0, 0, 0, 10, 10, 0}, {0, 0, 0, 0, 60, 10, 1} },
}
