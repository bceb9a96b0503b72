#pragma once
// What a player would call a broken layout on the screen shown now, found
// from where things are drawn rather than from pixels: a text that runs out
// of its box at its font, two pictures of one window partly over each other
// or a picture drawn over a text, a button showing a placeholder where its
// picture belongs, a field object (its order row too) reaching into the
// HUD, cut by the screen's edge, drawn over another object's picture or in
// front of the hub of the background's wheel or sails; a scenery item of
// the map over another or over the water, a mill's sail over the water or
// off its tower.
// Each fault is one line naming what and where, so a failing test or the
// gallery's list reads as a to-do list.
//
//   for (const std::string& fault : TestSupport::LayoutFaults(game)) ADD_FAILURE() << fault;
#include <string>
#include <vector>

#include "engine/util/Rect.h"

namespace Orvik {
class GuiText;
class Text;
}

namespace TestSupport {

class GameDriver;

// Where a GuiText's glyphs land this frame (their cells' union); an empty
// rectangle when it shows nothing.
Orvik::Rect GlyphBounds(const Orvik::GuiText& text);
// The same for a text laid out in that area.
Orvik::Rect GlyphBounds(const Orvik::Text& text, const Orvik::Rect& area);

// The HUD's areas over the field: the goal table along the top, the top
// block's containers and the strip at the bottom. Empty outside a level.
std::vector<Orvik::Rect> HudAreas(GameDriver& game);

// Every fault of the shown screen and its dialog.
std::vector<std::string> LayoutFaults(GameDriver& game);

// PNG of the last composed picture (1024 x 768); false when it could not
// be written.
bool WritePicture(GameDriver& game, const std::string& path);

}  // namespace TestSupport
