-- The river and the pond under background 3; both are pinned to the
-- picture by the background.
river_1 = {
  Image = "bk_water.jpg",
  NumsCell = {2, 8},
  MeshSize = {256, 1024},
  SrcRect = {0, 0, 128, 896},
}

pond = {
  Image = "bk_water.jpg",
  NumsCell = {2, 2},
  MeshSize = {2048, 256},
  SrcRect = {0, 0, 1024, 192},
}
