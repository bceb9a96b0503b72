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
			{ 0.0, 560, 620, 624, 620, 560, 620, 624, 620 },
			{ 0.6, 554, 540, 630, 540, 560, 620, 624, 620 },
			{ 0.9, 560, 556, 624, 556, 560, 620, 624, 620 },
		},
	},
}
