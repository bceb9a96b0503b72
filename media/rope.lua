-- The price board over a rope point for sale (ropetable.png).
RopeTable = {
  Image = "ropetable.png",
  SrcRect = {0, 0, 74, 90},
}
