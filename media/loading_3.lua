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
			{ 0.0, 400, 620, 464, 620, 400, 620, 464, 620 },
			{ 0.5, 394, 540, 470, 540, 400, 620, 464, 620 },
			{ 0.9, 400, 556, 464, 556, 400, 620, 464, 620 },
		},
	},
}
