HintList = { "Tiny", "Zero" }
hintCorners = { Image = "hint_window.png", Animation = { FramesList = { {0, 80, 48, 134} } } }
Tiny = { windowStyle = { Image = "hint_window.png", SrcRect = {0, 0, 3, 3}, WinSize = {400, 300}, AngleScrSize = {1, 1} } }
Zero = { windowStyle = { Image = "hint_window.png", SrcRect = {0, 0, 72, 72}, WinSize = {-50, 1e30}, AngleScrSize = {0, 0} } }
