#pragma once
// The about screen: a page of pictures, animations and texts about the game
// and what it is made with, scrolled by a slider, fading and sliding with
// its window. The page keeps its scroll when reopened.
#include <memory>
#include <vector>

#include "engine/util/Rect.h"
#include "game/gui/GameDialog.h"
#include "game/gui/ViewItem.h"

class AboutGui : public GameDialog {
 public:
  AboutGui() : GameDialog("AboutGui", "AboutGui.lua") {}

  void Load() override;
  bool Update(Real eltime) override;
  void Draw() override;
  // The page's offset from the items' places: the window's position, up
  // by the slider's share of the span.
  Orvik::Vector2 PageOffset() const;

  std::vector<std::unique_ptr<ViewItem>> mItems;
  Orvik::Rect mViewClipArea{0, 0, 1024, 768};
  Orvik::Rect mObjectsArea{0, 0, 1024, 768};
  // Taken at the first draw.
  int mSpan = -1;

 protected:
  void OnClick(const std::string& name) override;
};
