Settings = { Music = 0.7, Sound = 0.9, Name = "demo", Flag = 1, List = {"a", "b", 3}, Rect = {1, 2, 3, 4},
  Nested = { Deeper = { Value = 5, Colour = {1, 1, 0, 1} } } }
local parts = {}
for i = 1, 10 do parts[#parts + 1] = string.rep("x", i) end
Joined = { Text = table.concat(parts, ","), Found = string.find("abc", "b", 1, true) }
