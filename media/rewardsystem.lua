-- The reward window: a completed achievement's picture (frame = the
-- achievement's id) bounces in and settles with its centre at about
-- (510, 398); the window with the achievement's description and OK fades in
-- below it. tools/dialogs/make_dialog_art.py draws the pictures.
Rewards = {
  Image = "reward_pictures.png",
  SrcRect = {0, 0, 800, 480},
  Animation = { FramesCols = 5, FramesRows = 3, NumFrames = 15 },
}

RewardGui = {
  Image = "dialog.png",
  SrcRect = {0, 0, 96, 96},
  WinEx = { WinSize = {460, 240}, AngleScrSize = {32, 32} },
  Pos = {282, 480},

  Description = { Type = "Text", Name = "REWARD_DESCRIPTION_TEXT", Font = "font01.fnt", Caption = "",
                  TextArea = {30, 52, 430, 150}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = "center",
                  VAlign = "center" },

  Ok = { Type = "Button", Name = "REWARD_OK_BUTTON", Image = "dialog.png", Pos = {134, 170},
         Normal = {0, 96, 192, 144}, Over = {0, 144, 192, 192}, Pressed = {0, 192, 192, 240},
         Disabled = {0, 240, 192, 288},
         Caption = "reward_ok",
         TextNormal = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" },
         TextOver = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" },
         TextPressed = { Font = "font01.fnt", TextArea = {0, 2, 192, 50}, HAlign = "center", VAlign = "center" },
         TextDisabled = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" } },
}
