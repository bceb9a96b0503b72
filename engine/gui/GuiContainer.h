#pragma once
// A window, panel or screen: a background (plain or nine-slice framed),
// alignment around its anchor and the widgets built from its Lua table,
// which it owns. Input, update and draw go to the children in the order
// they were added.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GuiElement.h"
#include "engine/gui/WindowFrame.h"

namespace Orvik {

class LuaObject;
class Sprite;

class GuiContainer : public GuiElement {
 public:
  GuiContainer() = default;
  // Runs the Lua file and builds the container from its global table.
  GuiContainer(const std::string& file, const std::string& table);
  ~GuiContainer() override;

  // Builds from a table already on a Lua stack; `name` becomes mName.
  void Load(const LuaObject& table, const std::string& name);

  // Sets the element's type word and adds it to the parent, which owns it
  // from then on. A name already used is reported; the element is still
  // kept, drawn and updated, but cannot be found by name.
  static void AddGuiElement(GuiElement* element, const std::string& type, GuiContainer* parent,
                            const std::string& name);

  // The child of that name, compared lower-cased; null when absent.
  GuiElement* GetByName(const std::string& name) const;
  // The child at that place in draw order; null (after a report) past the end.
  GuiElement* GetByIndex(uint16_t index) const;
  std::size_t GetChildCount() const { return mChildren.size(); }

  void SetDisabled(bool disabled);
  // The anchor point the layout gave as "Pos".
  Vector2 GetPos() const;
  void SetWinSize(const Vector2& winSize, const Vector2& cornerSize);

  // Turns the anchor into the top-left corner by the alignment flags.
  void UpdatePosition(const Vector2& anchor) override;
  void ProcessInput() override;
  void Update() override;
  void Draw() override;
  void SetColour(const Colour& colour) override;
  void SetAlpha(float alpha) override;

  std::map<std::string, GuiElement*> mChildrenByName;
  std::vector<GuiElement*> mChildren;
  std::vector<GuiElement*> mDrawList;
  Sprite* mBackground = nullptr;  // owned by the sprite manager
  Rect mSrcRect;
  uint8_t mHasFrame = 0;
  WindowFrame mFrame;
  uint32_t mAlign = 0;

 protected:
  // The offset from the anchor to the top-left corner.
  Vector2 AlignOffset() const;
  void DrawFrame();
  // Creates one child from a sub-table by its lower-cased "Type".
  void CreateChild(const LuaObject& entry);

 private:
  // Every child, including one whose name was already taken.
  std::vector<std::unique_ptr<GuiElement>> mOwned;
};

// The text of the report for a missing layout table.
std::string MissingTableReport(const std::string& table, const std::string& file);

}  // namespace Orvik
