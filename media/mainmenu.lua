-- The main menu's picture and title.
Background = { Image = "menu_background.jpg", SrcRect = {0, 0, 1024, 768}, Pos = {0, 0} }
Title = { Font = "font04.fnt", Caption = "game_name", TextArea = {0, 80, 1024, 200},
          Colour = {0.36, 0.22, 0.08, 1}, HAlign = "center", VAlign = "center" }
