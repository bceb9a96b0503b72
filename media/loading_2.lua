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
			{ 0.0, 240, 620, 304, 620, 240, 620, 304, 620 },
			{ 0.4, 234, 540, 310, 540, 240, 620, 304, 620 },
			{ 0.9, 240, 556, 304, 556, 240, 620, 304, 620 },
		},
	},
}
