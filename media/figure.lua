-- The demo figure: a root at the feet, the body above it, the head on the
-- body and an arm with its hand in front. "Pos" hangs a bone from its
-- parent, "Rot" places the sprite's centre from the bone's pivot, a larger
-- "Z" lies further back.
Figure = { Name = "root",
  { Name = "body", Sprite = { "figure_parts.lua", "Body" }, Pos = {0, -24}, Z = 2,
    { Name = "head", Sprite = { "figure_parts.lua", "Head" }, Pos = {0, -24}, Rot = {0, -14}, Z = 1 },
    { Name = "arm", Sprite = { "figure_parts.lua", "Arm" }, Pos = {10, -18}, Rot = {0, 14}, Z = 0,
      { Name = "hand", Sprite = { "figure_parts.lua", "Hand" }, Pos = {0, 30}, Z = -1 } } } }
