-- The map shop's pictures.
-- The object icons, shared with the level's HUD (drawn at the left of its
-- strip): frames of 112 x 80, ten to a row, numbered 0..8 the characters
-- (gardener, worker boy, fairy; three levels each), 9..11 the shop's
-- shelves, 12..15 the storehouse, 16..48 the buildings (three levels each),
-- 49..53 the garden, 54..58 the stall, 59..61 the well, 62..65 the climbs
-- (rope, rope ladder, ladder, teleport). tools/hud/make_hud_art.py draws
-- them; frames appended there are counted here.
icons = {
  Image = "mapshop_icons.png",
  Animation = { FramesCols = 10, FramesRows = 7, NumFrames = 66 },
}
