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
			{ 0.0, 880, 620, 944, 620, 880, 620, 944, 620 },
			{ 0.8, 874, 540, 950, 540, 880, 620, 944, 620 },
			{ 0.9, 880, 556, 944, 556, 880, 620, 944, 620 },
		},
	},
}
