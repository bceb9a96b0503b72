/*
 * Works out screen points for hints and shows them through the level's hint manager. PointerAt
 * only searches and moves nothing, so showing the hint at the returned point is left to the
 * caller, while ShowAt and ShowBeside show it themselves. Coordinates are on a screen of 1024 by
 * 768, with y growing downward.
 */
#include "game/entity/HintPlacement.h"

#include "game/game/LevelShell.h"
#include "game/util/Hint.h"
#include "game/util/HintManager.h"

Orvik::Vector2 HintPlacement::Centre(const Orvik::Rect& rect) {
  return Orvik::Vector2((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f);
}

namespace {

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;

bool Overlap(const Orvik::Rect& a, const Orvik::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool OnScreen(const Orvik::Rect& r) {
  return r.left >= 0.0f && r.top >= 0.0f && r.right <= kScreenWidth && r.bottom <= kScreenHeight;
}

}  // namespace

std::optional<Orvik::Vector2> HintPlacement::PointerAt(const Hint& hint, const Orvik::Rect& thing,
                                                      const std::function<bool(const Orvik::Vector2&)>& reaches) {
  const Orvik::Vector2 centre = Centre(thing);
  // A thing from 100 to 200 has its centre at 150, left of 512, so inner is 194 and outer 106.
  const bool leftHalf = centre.x < kScreenWidth / 2.0f;
  const float inner = leftHalf ? thing.right - kPointerInside : thing.left + kPointerInside;
  const float outer = leftHalf ? thing.left + kPointerInside : thing.right - kPointerInside;
  const auto down = [&thing](float share) { return thing.top + thing.Height() * share; };
  const Orvik::Vector2 tries[] = {{inner, centre.y},     {inner, down(0.3f)}, {inner, down(0.7f)},
                                  {outer, centre.y},     {outer, down(0.3f)}, {outer, down(0.7f)},
                                  {centre.x, thing.top + kPointerInside}, {centre.x, thing.bottom - kPointerInside}};
  for (const Orvik::Vector2& at : tries) {
    // An empty reaches counts each point as reachable. The window is computed for the candidate
    // point, and a window merely touching the thing's edge passes, since Overlap compares
    // strictly.
    if (reaches && !reaches(at)) continue;
    const Orvik::Rect window = hint.WindowAt(at);
    if (!Overlap(window, thing) && OnScreen(window)) return at;
  }
  return std::nullopt;
}

Orvik::Vector2 HintPlacement::ArrowTipFor(const Orvik::Vector2& listCorner) {
  return listCorner + Orvik::Vector2(kArrowTipX, kArrowTipY);
}

Orvik::Vector2 HintPlacement::HireArrowTip(int32_t tab) { return tab == 0 ? kWorkerTab : kFirstPanelButton; }

void HintPlacement::ShowAt(const std::string& name, const Orvik::Vector2& point) {
  if (HintManager* hints = _GetLevelShell().GetHintManager()) hints->Show(name, 1, point);
}

void HintPlacement::ShowBeside(const std::string& name, const Orvik::Rect& rect) {
  HintManager* hints = _GetLevelShell().GetHintManager();
  if (!hints) return;
  const Orvik::Vector2 centre = Centre(rect);
  HintManager::HintEntry* entry = hints->GetByName(name);
  // A name without an entry has no Hint whose corner could be asked, so it is shown at the plain
  // centre.
  if (!entry) {
    hints->Show(name, 1, centre);
    return;
  }
  Hint& hint = *entry->hint;
  // For a rectangle 100 wide the inset is 20: around centre 300 the anchor goes to 280 with a
  // right-hand corner, otherwise to 320.
  const float inset = rect.Width() / 2.0f - kEdgeInset;
  // The corner the centre picks decides the side; it is held while the
  // anchor moves so that the move cannot flip it.
  hint.SetPosition(centre.x, centre.y);
  hint.mFixedCorner = 1;
  hint.mCorner = hint.GetCornerByPosition();
  const float x = hint.mCorner == Hint::kCornerBottomRight || hint.mCorner == Hint::kCornerTopRight
                      ? centre.x - inset
                      : centre.x + inset;
  hint.SetPosition(x, centre.y);
  hints->Show(name, 1, Orvik::Vector2(x, centre.y));
  hint.mFixedCorner = 0;
}
