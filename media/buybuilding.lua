-- The sale board of a plot: frame 0 the board (its price plate at 69..125,
-- 61..83), frames 1 to 11 the pictures of the eleven buildings. Pos is the
-- board's place from the plot's right cell.
BuyBuilding = {
  Image = "buybuilding.png",
  Pos = {-160, -103},
  Animation = {
    FramesList = {
      {0, 0, 200, 148},
      {200, 0, 280, 40}, {200, 50, 280, 90}, {200, 100, 280, 140}, {200, 150, 280, 190},
      {200, 200, 280, 240}, {200, 250, 280, 290}, {200, 300, 280, 340}, {200, 350, 280, 390},
      {200, 400, 280, 440}, {200, 450, 280, 490}, {200, 500, 280, 540},
    },
  },
}
