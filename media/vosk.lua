-- The seller: a body on a root at its feet, a head, and an arm whose hand
-- bone "obj_right" shows what it carries.
Vosk = { Name = "root",
  { Name = "body", Sprite = { "vosk_parts.lua", "Body" }, Pos = {0, -26}, Z = 2,
    { Name = "head", Sprite = { "vosk_parts.lua", "Head" }, Pos = {0, -30}, Rot = {0, -6}, Z = 1 },
    { Name = "arm", Sprite = { "vosk_parts.lua", "Arm" }, Pos = {12, -16}, Rot = {0, 12}, Z = 0,
      { Name = "obj_right", Sprite = { "vosk_parts.lua", "Obj" }, Pos = {0, 28}, Z = -1 } } } }
