-- The storehouse's pictures.
-- The wooden flap drawn over each open store cell; it lifts while a unit
-- moves in or out.
BackDoor = {
  Image = "backdoor.png",
}
