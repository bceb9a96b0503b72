-- The seller's body parts and what it carries: frame 0 of "Obj" is an
-- empty hand, frame f + 1 the goods picture f.
Body = { Image = "vosk_parts.png", SrcRect = {0, 0, 36, 50} }
Head = { Image = "vosk_parts.png", SrcRect = {36, 0, 68, 32} }
Arm = { Image = "vosk_parts.png", SrcRect = {70, 0, 88, 30} }
Obj = { Image = "vosk_obj.png", Animation = { FramesCols = 29, FramesRows = 1, NumFrames = 29 } }
