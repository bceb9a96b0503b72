Logo = {
  Image = "cursor.png",
  Pos = {10, 20},
  SrcRect = {0, 0, 32, 32},
  Colour = {1, 0.5, 0.5, 1},
  BlendMode = "add",
  MirrorH = 1,
  MirrorV = 0,
}
