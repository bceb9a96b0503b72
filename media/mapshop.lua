-- The map shop's pictures.
-- The object icons, shared with the level's HUD (drawn at the left of its
-- strip): frames of 112 x 80, ten to a row, numbered 0..8 the characters
-- (gardener, worker boy, fairy; three levels each), 9..11 the shop's
-- shelves, 12..15 the storehouse, 16..48 the buildings (three levels each),
-- 49..53 the garden, 54..58 the stall, 59..61 the well, 62..65 the climbs
-- (rope, rope ladder, ladder, teleport), 66..68 the thieves' cage.
-- tools/hud/make_hud_art.py draws them; frames appended there are counted
-- here, and the sheet's rectangle grows by a row of 80 every ten.
icons = {
  Image = "mapshop_icons.png",
  SrcRect = { 0, 0, 1120, 560 },
  Animation = { FramesCols = 10, FramesRows = 7, NumFrames = 69 },
}

-- Where the map's hints place each picture of `icons`, frame by frame: where
-- its hint item stands, the cage's a little lower, as its hook stands above
-- the frame.
mapHintDeltas = {
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
  {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 4}, {0, 4}, {0, 4},
}
