-- Images loaded once at start-up and kept for the whole run, so that the
-- first screen to show them does not wait for them, and a level started
-- again does not load them again: the menu, the dialogs, the level loading
-- screen and what every level of the first background shows.
List = {
	"menu_background.jpg",
	"dialog.png",
	"level_load_bg.jpg",
	"level_load_bgfence.png",
	"level_load_fence.png",
	"level_load_ground.png",
	"level_load_fairy.png",
	"level_load_gardener.png",
	"level_load_girl.png",
	"level_load_boy.png",
	"bk1.jpg",
	"bk01_sky.jpg",
	"bk_water.jpg",
	"bk_bird.png",
	"Mill01.png",
	"obj1.jpg",
	"moneycoin.png",
}
