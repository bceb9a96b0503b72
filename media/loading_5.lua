-- A sprout that springs up once the level has loaded, and stays up: the
-- animation ends, so the loading screen knows when to let go.
MeshList = { "Sprout" }

Sprout = {
	Image = "loading_piece.png",
	NumsCell = {2, 2},
	MeshSize = {64, 64},
	SrcRect = {0, 0, 64, 64},
	Animation = {
		FramesList = {
			{ 0.0, 720, 620, 784, 620, 720, 620, 784, 620 },
			{ 0.7, 714, 540, 790, 540, 720, 620, 784, 620 },
			{ 0.9, 720, 556, 784, 556, 720, 620, 784, 620 },
		},
	},
}
