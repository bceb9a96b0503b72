-- The start-up loading screen: its background, the bar (shown from its
-- right-hand side as loading goes on) and the frame over the bar.
Background = { Image = "main_load_bg.jpg", SrcRect = {0, 0, 1024, 768}, Pos = {0, 0} }
Progressbar = { Image = "main_load_bar.png", SrcRect = {0, 0, 520, 28}, Pos = {242, 620} }
ProgressbarPanel = { Image = "main_load_panel.png", SrcRect = {0, 0, 540, 48}, Pos = {242, 610} }
