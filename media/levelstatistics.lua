-- The window a won level ends with. Its lines sit where the window's
-- sparks fall (the level time about y 80 to 110 on the screen, the bonus
-- 116 to 146, the best time and its holder 328 to 378, the achievements
-- link 382 to 410); the cup is drawn between the bonus and the best time.
-- The game fills in the numbers and shows each line in its turn.
LevelStatisticsWindow = {
  Image = "dialog.png",
  SrcRect = {0, 0, 96, 96},
  WinEx = { WinSize = {480, 470}, AngleScrSize = {32, 32} },
  Pos = {272, 24},

  Caption = { Type = "Text", Name = "STAT_LEVEL_CAPTION", Font = "font04.fnt", Caption = "levstat_level",
              TextArea = {40, 14, 300, 50}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = "right", VAlign = "center" },
  LevelNum = { Type = "Text", Name = "LEV_STAT_LEVEL_NUM_TEXT", Font = "font04.fnt",
               TextArea = {310, 14, 440, 50}, Colour = {0.42, 0.14, 0.01, 1}, HAlign = "left", VAlign = "center" },

  Time = { Type = "Text", Name = "LEV_STAT_LEVEL_TIME_TEXT", Font = "font01.fnt", Caption = "levstat_time",
           TextArea = {40, 56, 240, 86}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = "left", VAlign = "center" },
  TimeValue = { Type = "Text", Name = "LEV_STAT_LEVEL_TIME_VALUE_TEXT", Font = "font01.fnt",
                TextArea = {240, 56, 440, 86}, Colour = {0.42, 0.14, 0.01, 1}, HAlign = "right", VAlign = "center" },

  Bonus = { Type = "Text", Name = "LEV_STAT_BONUS_TEXT", Font = "font01.fnt", Caption = "levstat_bonus",
            TextArea = {40, 92, 240, 122}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = "left", VAlign = "center" },
  Star = { Type = "Image", Name = "LEV_STAT_STAR_ICON", Image = "stat_star.png", SrcRect = {0, 0, 32, 32},
           Pos = {316, 91} },
  BonusCount = { Type = "Text", Name = "LEV_STAT_BONUS_COUNT_TEXT", Font = "font01.fnt",
                 TextArea = {350, 92, 440, 122}, Colour = {0.42, 0.14, 0.01, 1}, HAlign = "right", VAlign = "center" },

  BestTime = { Type = "Text", Name = "LEV_STAT_BEST_TIME_TEXT", Font = "font01.fnt", Caption = "levstat_best_time",
               TextArea = {40, 304, 240, 330}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = "left", VAlign = "center" },
  BestTimeValue = { Type = "Text", Name = "LEV_STAT_BEST_TIME_VALUE_TEXT", Font = "font01.fnt",
                    TextArea = {240, 304, 440, 330}, Colour = {0.42, 0.14, 0.01, 1}, HAlign = "right",
                    VAlign = "center" },
  Name = { Type = "Text", Name = "LEV_STAT_NAME_TEXT", Font = "font01.fnt",
           TextArea = {40, 330, 440, 354}, Colour = {0.42, 0.14, 0.01, 1}, HAlign = "right", VAlign = "center" },

  -- Never shown itself: its caption starts the link's text.
  Achievements = { Type = "Text", Name = "LEV_STAT_ACHIEVEMENTS_TEXT", Font = "font01.fnt",
                   Caption = "levstat_achievements", TextArea = {40, 358, 440, 386}, Colour = {0.39, 0.42, 0.63, 1},
                   HAlign = "center", VAlign = "center" },

  Ok = { Type = "Button", Name = "LEV_STAT_OK_BUTTON", Image = "dialog.png", Pos = {144, 400},
         Normal = {0, 96, 192, 144}, Over = {0, 144, 192, 192}, Pressed = {0, 192, 192, 240}, Disabled = {0, 240, 192, 288},
         Caption = "levstat_ok",
         TextNormal = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" },
         TextOver = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" },
         TextPressed = { Font = "font01.fnt", TextArea = {0, 2, 192, 50}, HAlign = "center", VAlign = "center" },
         TextDisabled = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" } },
}

-- The extra points of a silver or gold cup, right of the cup, on the screen.
ExtraPointsFont = { Font = "font04.fnt", TextArea = {600, 212, 760, 252}, Colour = {0.85, 0.45, 0.0, 1},
                    HAlign = "center", VAlign = "center" }

-- The achievements link, within the window.
LinkRect = {40, 358, 440, 386}
LinkFontName = "font01.fnt"
