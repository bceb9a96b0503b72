SkeletonFile = "figure.lua"
SkeletonTable = "Figure"
List = { { "wave", "figure_wave.lua" }, { "wave", "figure_wave.lua" }, { "still", "missing.lua" }, 7, { 1, 2 } }
ObjList = {
  { name = "wave", data = { { id = 1, angle = 0.5, sX = 1, sY = 1, pX = 2, pY = 3 }, { id = 1.9 }, { id = "x" }, 4 } },
  { name = 3 },
  { data = {} },
}
