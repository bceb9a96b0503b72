-- The seeds on a sown bed, carrot to wheat (seeds.png).
Seeds = {
  Image = "seeds.png",
  Animation = {
    FramesList = {
      {0, 0, 40, 24},
      {40, 0, 80, 24},
      {80, 0, 120, 24},
      {120, 0, 160, 24},
      {160, 0, 200, 24},
    },
  },
}
