Water = {
  Image = "topborder.jpg",
  Pos = {0, 100},
  NumsCell = {3, 2},
  MeshSize = {300, 60},
  SrcRect = {0, 0, 512, 60},
  Animation = { FramesList = {
    {0, 0, 0, 100, 0, 200, 0, 0, 60, 100, 60, 200, 60},
    {1, 0, 5, 100, -5, 200, 5, 0, 65, 100, 55, 200, 65},
  } },
}
