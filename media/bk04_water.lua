-- The winding river under background 4, pinned row by row to its banks.
river_1 = {
  Image = "bk_water.jpg",
  NumsCell = {2, 15},
  MeshSize = {256, 1920},
  SrcRect = {0, 0, 128, 1792},
}
