-- The stream under background 1; the background pins its eight vertices to
-- the river's banks, so only the texture and its repeat matter here.
Wat1 = {
  Image = "bk_water.jpg",
  NumsCell = {2, 4},
  MeshSize = {256, 512},
  SrcRect = {0, 0, 128, 512},
}
