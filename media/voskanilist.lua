-- The seller behind the shop's counter: its skeleton, its animations, and
-- how its hand holds each good while carrying.
SkeletonFile = "vosk.lua"
SkeletonTable = "Vosk"
List = {
  { "idle0", "vosk_idle0.lua" },
  { "idle1", "vosk_idle1.lua" },
  { "idle2", "vosk_idle2.lua" },
  { "idle3", "vosk_idle3.lua" },
  { "idle4", "vosk_idle4.lua" },
  { "idle5", "vosk_idle5.lua" },
  { "idle6", "vosk_idle6.lua" },
  { "idle7", "vosk_idle7.lua" },
  { "idle8", "vosk_idle8.lua" },
  { "idle9", "vosk_idle9.lua" },
  { "left", "vosk_left.lua" },
  { "right", "vosk_right.lua" },
  { "left2", "vosk_left2.lua" },
  { "right2", "vosk_right2.lua" },
  { "left3", "vosk_left3.lua" },
  { "right3", "vosk_right3.lua" },
  { "left4", "vosk_left4.lua" },
  { "right4", "vosk_right4.lua" },
  { "drop", "vosk_drop.lua" },
  { "red1", "vosk_red1.lua" },
  { "red2", "vosk_red2.lua" },
}

-- One record per carrying animation and goods frame (1 to 28): the hand
-- bone's angle, scale and offset from the arm.
ObjList = {}
for _, name in ipairs({ "left2", "left3", "right2", "right3", "drop" }) do
  local data = {}
  for id = 1, 28 do
    data[#data + 1] = { id = id, angle = 0, sX = 1, sY = 1, pX = 0, pY = 28 }
  end
  ObjList[#ObjList + 1] = { name = name, data = data }
end
