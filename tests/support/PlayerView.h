#pragma once
// What a player of the real game sees, read from the objects that draw it:
// which screen and dialog are up, the GUI elements shown by name and where,
// which field object a click at a point would reach, the HUD's money,
// clock and goals, the tip on screen and where its pointer points. Nothing
// here changes the game: hover and click tests are done on the objects'
// drawn areas, never through their own HitTest.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"
#include "game/util/GameMenuType.h"

namespace Orvik {
class GuiContainer;
class GuiElement;
}  // namespace Orvik
class Clickable;
class Entity;
class Hint;
class Level;
class Pers;

namespace TestSupport {

class GameDriver;

class PlayerView {
 public:
  enum class Screen { kLoading, kLogos, kMenu, kMap, kMapShop, kScene, kLevel };

  // A field object's answer to a click: the object and, for one with
  // several parts, which part (the storehouse's flag, a rope point).
  struct FieldTarget {
    Clickable* object = nullptr;
    int part = 0;
    bool operator==(const FieldTarget&) const = default;
  };

  // The tip on screen.
  struct Tip {
    std::string name;
    std::u16string text;
    Orvik::Vector2 pointer;  // where its pointer ends
    Orvik::Rect note;        // the window a click on it lands in
    Orvik::Rect drawn;       // the window as drawn
    bool pointed = true;     // false for a closed note without pointer
  };

  // A character's body as the game tests hits: 32 px either side of its
  // root, 64 above and 32 below.
  static Orvik::Rect BodyOf(const Pers& pers);
  // The parts of an object that take a click, in the order the object
  // tries them; part numbers as FieldTarget's.
  static std::vector<std::pair<int, Orvik::Rect>> AreasOf(const Clickable& object);

  explicit PlayerView(GameDriver& game);

  Screen Current() const;
  // Frames the game has run.
  int Frame() const;
  GameMenuType Dialog() const;
  // The dialog's window is in place, fully shown and taking clicks, as a
  // player waits for.
  bool DialogSettled() const;

  // A GUI element on screen: it and every container around it visible and
  // enabled. Null when none of that name is.
  Orvik::GuiElement* Shown(const std::string& name) const;
  // Shown and enabled.
  Orvik::GuiElement* Usable(const std::string& name) const;
  // The GUI containers drawn now: the dialog's, then the screen's own.
  std::vector<Orvik::GuiContainer*> Containers() const;
  // The element's click area on screen.
  static Orvik::Rect AreaOf(const Orvik::GuiElement& element);
  // The element a press at the point reaches first, as the GUI feeds the
  // mouse; null for none. With `greyed`, also one shown but disabled.
  Orvik::GuiElement* GuiAt(const Orvik::Vector2& point, bool greyed = false) const;

  // The level in play, once its loading is over.
  Level* TheLevel() const;
  // What a fresh press at the point reaches on the field: the first object
  // in the level's order whose drawn area holds it (the HUD strip takes it
  // first; then nothing on the field does).
  FieldTarget FieldAt(const Orvik::Vector2& point) const;
  // A point that reaches the object's part, as near the part's middle as
  // the objects in front of it leave; none when they cover it all.
  std::optional<Orvik::Vector2> PointOn(Clickable& object, int part) const;
  // The HUD: the money and clock it shows, and which sub-panel is up.
  int64_t Money() const;
  float Clock() const;
  uint16_t HudPage() const;
  // The tip on screen, if one is.
  std::optional<Tip> CurrentTip() const;
  // The tutorial has a tip counting down, shown or waiting to be clicked.
  bool TutorialLocks() const;
  // The level's tutorial still has tips to give on the field.
  bool TutorialOpen() const;

  // Everything a click may change that the screen shows, as one text: two
  // equal signatures mean a click did nothing a player could see.
  std::string Signature() const;

  // A short description of a field object and its state, for reports.
  static std::string Describe(const Clickable* object);

 private:
  GameDriver& mGame;
};

}  // namespace TestSupport
