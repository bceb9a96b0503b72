-- The cut-scene's own controls: the Skip button in the black bar at the
-- bottom right, clear of the captions.
clip_gui = {
  Pos = {0, 0},

  Skip = { Type = "Button", Name = "CLIP_SKIP_BUTTON", Image = "dialog.png", Pos = {816, 690},
           Normal = {0, 96, 192, 144}, Over = {0, 144, 192, 192}, Pressed = {0, 192, 192, 240},
           Disabled = {0, 240, 192, 288},
           Caption = "clip_skip",
           TextNormal = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" },
           TextOver = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" },
           TextPressed = { Font = "font01.fnt", TextArea = {0, 2, 192, 50}, HAlign = "center", VAlign = "center" },
           TextDisabled = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" } },
}
