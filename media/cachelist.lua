-- Images loaded once at start-up and kept for the whole run, so that the
-- first screen to show them does not wait for them.
List = {
	"menu_background.jpg",
	"dialog.png",
}
