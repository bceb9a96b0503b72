-- The achievements: an id, the keys of their texts in strings.xml, the
-- prize paid on completion and the count of deeds that completes them;
-- for the achievements screen each also has its picture, coloured and
-- greyed (achiev_icons.png, tools/stats), and useProgress = 0 when it is
-- done in one deed, so that it shows no bar.
AchievementsData = {
  { Id = 0, Header = "ACHIEVEMENT_HEADER_0", Description = "ACHIEVEMENT_DESCRIPTION_0", Prize = 5000, MaxProgress = 1, useProgress = 0,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {0, 0, 96, 96} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {0, 192, 96, 288} } } },
  { Id = 1, Header = "ACHIEVEMENT_HEADER_1", Description = "ACHIEVEMENT_DESCRIPTION_1", Prize = 400, MaxProgress = 100,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {96, 0, 192, 96} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {96, 192, 192, 288} } } },
  { Id = 2, Header = "ACHIEVEMENT_HEADER_2", Description = "ACHIEVEMENT_DESCRIPTION_2", Prize = 300, MaxProgress = 30,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {192, 0, 288, 96} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {192, 192, 288, 288} } } },
  { Id = 3, Header = "ACHIEVEMENT_HEADER_3", Description = "ACHIEVEMENT_DESCRIPTION_3", Prize = 300, MaxProgress = 100,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {288, 0, 384, 96} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {288, 192, 384, 288} } } },
  { Id = 4, Header = "ACHIEVEMENT_HEADER_4", Description = "ACHIEVEMENT_DESCRIPTION_4", Prize = 500, MaxProgress = 500,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {384, 0, 480, 96} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {384, 192, 480, 288} } } },
  { Id = 5, Header = "ACHIEVEMENT_HEADER_5", Description = "ACHIEVEMENT_DESCRIPTION_5", Prize = 200, MaxProgress = 50,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {480, 0, 576, 96} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {480, 192, 576, 288} } } },
  { Id = 6, Header = "ACHIEVEMENT_HEADER_6", Description = "ACHIEVEMENT_DESCRIPTION_6", Prize = 2000, MaxProgress = 67,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {576, 0, 672, 96} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {576, 192, 672, 288} } } },
  { Id = 7, Header = "ACHIEVEMENT_HEADER_7", Description = "ACHIEVEMENT_DESCRIPTION_7", Prize = 150, MaxProgress = 200,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {672, 0, 768, 96} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {672, 192, 768, 288} } } },
  { Id = 8, Header = "ACHIEVEMENT_HEADER_8", Description = "ACHIEVEMENT_DESCRIPTION_8", Prize = 200, MaxProgress = 150,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {0, 96, 96, 192} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {0, 288, 96, 384} } } },
  { Id = 9, Header = "ACHIEVEMENT_HEADER_9", Description = "ACHIEVEMENT_DESCRIPTION_9", Prize = 600, MaxProgress = 10,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {96, 96, 192, 192} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {96, 288, 192, 384} } } },
  { Id = 10, Header = "ACHIEVEMENT_HEADER_10", Description = "ACHIEVEMENT_DESCRIPTION_10", Prize = 250, MaxProgress = 150,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {192, 96, 288, 192} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {192, 288, 288, 384} } } },
  { Id = 11, Header = "ACHIEVEMENT_HEADER_11", Description = "ACHIEVEMENT_DESCRIPTION_11", Prize = 300, MaxProgress = 20,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {288, 96, 384, 192} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {288, 288, 384, 384} } } },
  { Id = 12, Header = "ACHIEVEMENT_HEADER_12", Description = "ACHIEVEMENT_DESCRIPTION_12", Prize = 3000, MaxProgress = 1, useProgress = 0,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {384, 96, 480, 192} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {384, 288, 480, 384} } } },
  { Id = 13, Header = "ACHIEVEMENT_HEADER_13", Description = "ACHIEVEMENT_DESCRIPTION_13", Prize = 800, MaxProgress = 1, useProgress = 0,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {480, 96, 576, 192} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {480, 288, 576, 384} } } },
  { Id = 14, Header = "ACHIEVEMENT_HEADER_14", Description = "ACHIEVEMENT_DESCRIPTION_14", Prize = 100, MaxProgress = 1, useProgress = 0,
    Image = { Enabled = { Image = "achiev_icons.png", SrcRect = {576, 96, 672, 192} },
              Disabled = { Image = "achiev_icons.png", SrcRect = {576, 288, 672, 384} } } },
}

-- The screen. Rows are 128 pixels apart from 125 below the window's top
-- and 65 right of its left; ViewClipArea (the screen's coordinates) shows
-- a little over three of them. The tab strip is drawn 30 right of and 74
-- below the window's corner; the tab areas are on the screen.
AchievementGui = {
  Image = "dialog.png",
  SrcRect = {0, 0, 96, 96},
  WinEx = { WinSize = {700, 660}, AngleScrSize = {32, 32} },
  Pos = {162, 40},

  Title = { Type = "Text", Name = "ACHIEV_TITLE_TEXT", Font = "font04.fnt", Caption = "achiev_title",
            TextArea = {30, 18, 330, 62}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = "left", VAlign = "center" },
  Prizes = { Type = "Text", Name = "ACHIEV_PRIZES_TEXT", Font = "font01.fnt", Caption = "achiev_prizes",
             TextArea = {330, 24, 556, 58}, Colour = {0.36, 0.22, 0.08, 1}, HAlign = "right", VAlign = "center" },
  Value = { Type = "Text", Name = "ACHIEV_ACHIEVEMENTS_VALUE_TEXT", Font = "font04.fnt",
            TextArea = {566, 18, 676, 62}, Colour = {0.68, 0.40, 0.0, 1}, HAlign = "left", VAlign = "center" },

  Slider = { Type = "Slider", Name = "ACHIEV_SLIDER", Image = "achiev_parts.png", Pos = {644, 125}, Horizontal = 0,
             Track = {600, 0, 616, 414}, Full = {620, 0, 636, 414}, Thumb = {640, 0, 664, 24} },

  Ok = { Type = "Button", Name = "ACHIEV_OK_BUTTON", Image = "dialog.png", Pos = {254, 590},
         Normal = {0, 96, 192, 144}, Over = {0, 144, 192, 192}, Pressed = {0, 192, 192, 240}, Disabled = {0, 240, 192, 288},
         Caption = "achiev_ok",
         TextNormal = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" },
         TextOver = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" },
         TextPressed = { Font = "font01.fnt", TextArea = {0, 2, 192, 50}, HAlign = "center", VAlign = "center" },
         TextDisabled = { Font = "font01.fnt", TextArea = {0, 0, 192, 48}, HAlign = "center", VAlign = "center" } },
}

-- Shared by every row, at the row's corner.
EnabledItemMount = { Image = "achiev_parts.png", SrcRect = {0, 0, 560, 120} }
DisabledItemMount = { Image = "achiev_parts.png", SrcRect = {0, 120, 560, 240}, Colour = {1, 1, 1, 1} }
DisabledItemQuad = { Image = "achiev_parts.png", SrcRect = {0, 240, 540, 348}, Colour = {1, 1, 1, 1} }
BackProgressSprite = { Image = "achiev_parts.png", SrcRect = {0, 352, 170, 366} }
ProgressSprite = { Image = "achiev_parts.png", SrcRect = {0, 368, 170, 382} }

-- The tab strip with tab 0, 1 or 2 raised.
FullPreviewMark = { Image = "achiev_tabs.png", SrcRect = {0, 0, 640, 44} }
EnabledPreviewMark = { Image = "achiev_tabs.png", SrcRect = {0, 44, 640, 88} }
DisabledPreviewMark = { Image = "achiev_tabs.png", SrcRect = {0, 88, 640, 132} }

-- Tab labels, within the window.
FullPreviewFont = { Font = "font02.fnt", Caption = "achiev_tab_all", TextArea = {32, 80, 228, 118},
                    Colour = {0.36, 0.22, 0.08, 1}, HAlign = "center", VAlign = "center" }
EnabledPreviewFont = { Font = "font02.fnt", Caption = "achiev_tab_done", TextArea = {242, 80, 438, 118},
                       Colour = {0.36, 0.22, 0.08, 1}, HAlign = "center", VAlign = "center" }
DisabledPreviewFont = { Font = "font02.fnt", Caption = "achiev_tab_open", TextArea = {452, 80, 648, 118},
                        Colour = {0.36, 0.22, 0.08, 1}, HAlign = "center", VAlign = "center" }

-- A row's texts, within the row.
ItemHeaderFont = { Font = "font02.fnt", TextArea = {132, 10, 460, 38}, Colour = {0.36, 0.22, 0.08, 1},
                   HAlign = "left", VAlign = "center" }
ItemDescriptionFont = { Font = "font01.fnt", TextArea = {132, 42, 546, 94}, Colour = {0.30, 0.22, 0.14, 1},
                        HAlign = "left", VAlign = "top" }
ItemProgressFont = { Font = "font01.fnt", TextArea = {132, 94, 288, 118}, Colour = {0.30, 0.22, 0.14, 1},
                     HAlign = "left", VAlign = "center" }
ItemPrizeFont = { Font = "font02.fnt", TextArea = {470, 92, 548, 120}, Colour = {0.68, 0.40, 0.0, 1},
                  HAlign = "right", VAlign = "center" }

-- The screen's coordinates: the list, where the wheel scrolls, and the tabs.
ViewClipArea = {222, 165, 792, 579}
FullPreviewArea = {192, 114, 392, 158}
EnabledPreviewArea = {402, 114, 602, 158}
DisabledPreviewArea = {612, 114, 812, 158}
