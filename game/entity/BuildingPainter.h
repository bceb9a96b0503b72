#pragma once
// Draws a production building from its state: the sale board while the
// plot is for sale; else the art of its level (or of its going up) in two
// parts, behind and in front of the worker, the door while it stands open,
// the work table while no worker is hired, and over the front part the
// progress panel of the batch in work. The art glows while the mouse is on
// the building or it is selected.
#include "engine/util/Vector2.h"
#include "game/entity/EntityBuilding.h"

class BuildingPainter {
 public:
  explicit BuildingPainter(EntityBuilding& building);

  // The back part, and the front part while the worker is not inside.
  void Draw();
  // The front part and the progress panel.
  void DrawFront();

 private:
  // Where the art stands, by door side.
  Orvik::Vector2 ArtOrigin() const;
  void DrawBoard();
  void DrawDoor(EntityBuilding::BuildingStruct& level);
  void DrawProgress();

  EntityBuilding& mBuilding;
  bool mHighlighted = false;
};
