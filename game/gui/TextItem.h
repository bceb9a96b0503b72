#pragma once
// A text of the about page: its area moves with the page, its clip is the
// page's view.
#include <memory>

#include "game/gui/ViewItem.h"

namespace Orvik {
class Text;
}

class TextItem : public ViewItem {
 public:
  TextItem();
  ~TextItem() override;
  void Draw(const Orvik::Rect& clip) override;
  Orvik::Colour GetColour() const override;
  void SetColour(const Orvik::Colour& colour) override;
  void LoadData(const Orvik::LuaObject& table) override;

  std::unique_ptr<Orvik::Text> mText;
  Orvik::Rect mArea;
};
