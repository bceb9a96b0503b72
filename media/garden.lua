-- The garden of each level: frames 0..2 the shed, back fence and front fence
-- with a gardener, 3..5 without (garden.png). "BuyGarden": the sale board
-- and its price plate; Pos is the board's place from the garden's cell.
garden01 = {
  Image = "garden.png",
  Animation = {
    FramesList = {
      {0, 0, 160, 64},
      {160, 0, 320, 64},
      {320, 0, 480, 64},
      {480, 0, 640, 64},
      {640, 0, 800, 64},
      {800, 0, 960, 64},
    },
  },
}
garden02 = {
  Image = "garden.png",
  Animation = {
    FramesList = {
      {0, 64, 160, 128},
      {160, 64, 320, 128},
      {320, 64, 480, 128},
      {480, 64, 640, 128},
      {640, 64, 800, 128},
      {800, 64, 960, 128},
    },
  },
}
garden03 = {
  Image = "garden.png",
  Animation = {
    FramesList = {
      {0, 128, 160, 192},
      {160, 128, 320, 192},
      {320, 128, 480, 192},
      {480, 128, 640, 192},
      {640, 128, 800, 192},
      {800, 128, 960, 192},
    },
  },
}
garden04 = {
  Image = "garden.png",
  Animation = {
    FramesList = {
      {0, 192, 160, 256},
      {160, 192, 320, 256},
      {320, 192, 480, 256},
      {480, 192, 640, 256},
      {640, 192, 800, 256},
      {800, 192, 960, 256},
    },
  },
}
garden05 = {
  Image = "garden.png",
  Animation = {
    FramesList = {
      {0, 256, 160, 320},
      {160, 256, 320, 320},
      {320, 256, 480, 320},
      {480, 256, 640, 320},
      {640, 256, 800, 320},
      {800, 256, 960, 320},
    },
  },
}
BuyGarden = {
  Image = "garden.png",
  Pos = {-100, -110},
  Animation = {
    FramesList = {
      {0, 320, 130, 410},
      {140, 320, 214, 380},
    },
  },
}
