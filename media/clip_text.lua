-- The cut-scenes' caption: two lines at most, centred in the black bar at
-- the bottom, left of the Skip button.
Text = { Font = "font04.fnt", Caption = "", TextArea = {32, 652, 800, 764},
         Colour = {1, 0.95, 0.8, 1}, HAlign = "center", VAlign = "center" }
