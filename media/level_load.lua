-- The level loading screen: a background, two fences (the front one grows
-- with the progress), the ground, and the characters of its three
-- arrangements.
Background = { Image = "level_load_bg.jpg", SrcRect = {0, 0, 1024, 768}, Pos = {0, 0} }
BackgroundFence = { Image = "level_load_bgfence.png", SrcRect = {0, 0, 1024, 90}, Pos = {0, 520} }
Fence = { Image = "level_load_fence.png", SrcRect = {0, 0, 1024, 110}, Pos = {0, 560} }
Ground = { Image = "level_load_ground.png", SrcRect = {0, 0, 1024, 120}, Pos = {0, 648} }
Fairy = { Image = "level_load_fairy.png", SrcRect = {0, 0, 96, 160}, Pos = {220, 440} }
Gardener = { Image = "level_load_gardener.png", SrcRect = {0, 0, 96, 160}, Pos = {700, 470} }
Girl = { Image = "level_load_girl.png", SrcRect = {0, 0, 96, 160}, Pos = {460, 450} }
Boy = { Image = "level_load_boy.png", SrcRect = {0, 0, 96, 160}, Pos = {580, 460} }
