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
			{ 0.0, 80, 620, 144, 620, 80, 620, 144, 620 },
			{ 0.3, 74, 540, 150, 540, 80, 620, 144, 620 },
			{ 0.9, 80, 556, 144, 556, 80, 620, 144, 620 },
		},
	},
}
