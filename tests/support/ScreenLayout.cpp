#include "tests/support/ScreenLayout.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "engine/gui/Font.h"
#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/TextLayout.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Mesh.h"
#include "engine/render/PngImage.h"
#include "engine/render/Sprite.h"
#include "engine/script/LocaleManager.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityTaskManager.h"
#include "game/game/Bk01.h"
#include "game/game/Bk03.h"
#include "game/game/Level.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/GamePanelPers.h"
#include "game/gui/TaskLevelGui.h"
#include "game/main/Main.h"
#include "game/map/CompeteBoard.h"
#include "game/map/Map.h"
#include "game/map/MapItem.h"
#include "game/map/MapShopGui.h"
#include "game/map/ProgressBoardList.h"
#include "game/util/Hint.h"
#include "game/util/HintManager.h"
#include "tests/support/FieldPictures.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"

namespace TestSupport {

namespace {

constexpr uint16_t kGameScreen = 0;
constexpr uint16_t kMapScreen = 1;
// Glyph cells carry a little air around the ink; a text may reach this far
// past its box before a player sees it out of place.
constexpr float kGlyphAir = 3.0f;
// Edges that meet or overlap by this much are drawn side by side.
constexpr float kTouch = 2.0f;
constexpr float kScreenWidth = 1024.0f;
// Two objects' pictures may share this many pixels where their outlines
// meet; a picture may show as many past the screen's edge or under a
// plate of the HUD.
constexpr int kCommonPixels = 4;
constexpr const char* kOrderRow = "order row";
// The hubs of the background's turning parts, as their pictures draw them.
constexpr float kWheelHubRadius = 10.0f;
constexpr float kSailHubRadius = 4.0f;

// Cells of the pictures' sheets that stand for no picture at all: the
// question mark of the hire button's "nobody".
struct Placeholder {
  const char* image;
  Orvik::Rect cell;
};
const Placeholder kPlaceholders[] = {
    {"panel_icons.png", Orvik::Rect(0.0f, 160.0f, 48.0f, 200.0f)},
};

// Pictures drawn over each other on purpose, by element name (lower case,
// as the layouts compare them).
const std::pair<const char*, const char*> kMeantToOverlap[] = {
    {"", ""},
};

struct Picture {
  std::string name;
  Orvik::Rect rect;
  int order;
};

struct Words {
  std::string name;
  Orvik::Rect glyphs;
  int order;
};

std::string Where(const Orvik::Rect& r) {
  std::ostringstream out;
  out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
  return out.str();
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool Meant(const std::string& a, const std::string& b) {
  const std::string x = Lower(a);
  const std::string y = Lower(b);
  for (const auto& [p, q] : kMeantToOverlap)
    if ((x == p && y == q) || (x == q && y == p)) return true;
  return false;
}

float Overlap(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }

bool Crosses(const Orvik::Rect& p, const Orvik::Rect& q) {
  return Overlap(p.left, p.right, q.left, q.right) > kTouch && Overlap(p.top, p.bottom, q.top, q.bottom) > kTouch;
}

bool Inside(const Orvik::Rect& inner, const Orvik::Rect& outer) {
  return inner.left >= outer.left - 1.0f && inner.right <= outer.right + 1.0f && inner.top >= outer.top - 1.0f &&
         inner.bottom <= outer.bottom + 1.0f;
}

std::u16string Shown(const Orvik::Text& text) {
  if (!text.mText.empty()) return text.mText;
  if (text.mCaption.empty()) return {};
  return Orvik::getStringByNameAsUtf16(text.mCaption);
}

// The visible pictures and texts of a container and those inside it, in
// the order they are drawn.
void Collect(const Orvik::GuiContainer& container, std::vector<Picture>& pictures, std::vector<Words>& words,
             int& order) {
  for (const Orvik::GuiElement* child : container.mDrawList) {
    if (!child || !child->mVisible) continue;
    ++order;
    if (const auto* box = dynamic_cast<const Orvik::GuiContainer*>(child)) {
      if (box->mBackground) pictures.push_back({box->mName, DrawnRect(*box), order});
      Collect(*box, pictures, words, order);
    } else if (const auto* text = dynamic_cast<const Orvik::GuiText*>(child)) {
      const Orvik::Rect glyphs = GlyphBounds(*text);
      if (!glyphs.IsEmpty()) words.push_back({text->mName, glyphs, order});
    } else if (const auto* image = dynamic_cast<const Orvik::GuiImage*>(child)) {
      if (image->mSprite) pictures.push_back({image->mName, DrawnRect(*image), order});
    } else if (dynamic_cast<const Orvik::GuiButton*>(child)) {
      pictures.push_back({child->mName, DrawnRect(*child), order});
    }
  }
}

void CheckTexts(const Orvik::GuiContainer& container, const std::string& window, std::vector<std::string>& faults) {
  for (const Orvik::GuiElement* child : container.mDrawList) {
    if (!child || !child->mVisible) continue;
    if (const auto* box = dynamic_cast<const Orvik::GuiContainer*>(child)) {
      CheckTexts(*box, window, faults);
      continue;
    }
    const auto* text = dynamic_cast<const Orvik::GuiText*>(child);
    if (!text) continue;
    const Orvik::Rect glyphs = GlyphBounds(*text);
    if (glyphs.IsEmpty()) continue;
    const Orvik::Rect& area = text->mText.mTextArea;
    const bool wide = glyphs.left < area.left - kGlyphAir || glyphs.right > area.right + kGlyphAir;
    const bool tall = glyphs.top < area.top - kGlyphAir || glyphs.bottom > area.bottom + kGlyphAir;
    if (wide || tall)
      faults.push_back(window + ": text " + text->mName + " is " + (wide ? "wider" : "taller") + " than its box: " +
                       Where(glyphs) + " in " + Where(area));
  }
}

// The picture a button shows in its look now, as its sheet and cell.
bool ShownPicture(const Orvik::GuiButton& button, std::string& image, Orvik::Rect& cell) {
  const auto look = static_cast<std::size_t>(button.GetLook());
  if (const Orvik::AnimatedSprite* animation = button.mStateAnimations[look].mSprite) {
    if (animation->mFrames.empty()) return false;
    image = animation->GetImageName();
    cell = animation->mFrames[std::min<std::size_t>(animation->mFrame, animation->mFrames.size() - 1)];
    return true;
  }
  if (const Orvik::Sprite* sprite = button.mStateSprites[look].mSprite) {
    image = sprite->GetImageName();
    cell = sprite->mSrcRect;
    return true;
  }
  return false;
}

void CheckPlaceholders(const Orvik::GuiContainer& container, const std::string& window,
                       std::vector<std::string>& faults) {
  for (const Orvik::GuiElement* child : container.mDrawList) {
    if (!child || !child->mVisible) continue;
    if (const auto* box = dynamic_cast<const Orvik::GuiContainer*>(child)) {
      CheckPlaceholders(*box, window, faults);
      continue;
    }
    const auto* button = dynamic_cast<const Orvik::GuiButton*>(child);
    std::string image;
    Orvik::Rect cell;
    if (!button || !ShownPicture(*button, image, cell)) continue;
    for (const Placeholder& placeholder : kPlaceholders)
      if (Lower(image) == placeholder.image && cell == placeholder.cell)
        faults.push_back(window + ": button " + button->mName + " shows the placeholder " + image + " " +
                         Where(cell) + " where its picture belongs");
  }
}

void CheckWindow(Orvik::GuiContainer& container, std::vector<std::string>& faults) {
  const std::string window = container.mName;
  CheckTexts(container, window, faults);
  CheckPlaceholders(container, window, faults);
  std::vector<Picture> pictures;
  std::vector<Words> words;
  int order = 0;
  Collect(container, pictures, words, order);
  for (std::size_t a = 0; a < pictures.size(); ++a)
    for (std::size_t b = a + 1; b < pictures.size(); ++b) {
      const Picture& p = pictures[a];
      const Picture& q = pictures[b];
      // A picture on a plate lies within it; one over part of another is
      // what a player sees as a mistake.
      if (!Crosses(p.rect, q.rect) || Inside(p.rect, q.rect) || Inside(q.rect, p.rect)) continue;
      if (Meant(p.name, q.name)) continue;
      faults.push_back(window + ": pictures " + p.name + " " + Where(p.rect) + " and " + q.name + " " +
                       Where(q.rect) + " overlap");
    }
  for (const Words& w : words)
    for (const Picture& p : pictures) {
      // Drawn after the text and over its letters.
      if (p.order < w.order || !Crosses(p.rect, w.glyphs) || Meant(p.name, w.name)) continue;
      faults.push_back(window + ": picture " + p.name + " " + Where(p.rect) + " covers text " + w.name + " " +
                       Where(w.glyphs));
    }
}

// The task window's goal plate, which the window draws itself: the coin's
// plate carries the money alone; on the rows' plate every row lies on the
// plate, clear of the others.
void CheckTaskPlate(GameDriver& game, std::vector<std::string>& faults) {
  const auto* task = dynamic_cast<TaskLevelGui*>(game.TheMain().GetGameGuiManager()->Get(GMT_TASK_LEVEL));
  if (!task || task->mPlateFrame < 0) return;
  if (task->mPlateFrame == 0 && !task->mGoalRows.empty())
    faults.push_back("task window: goods rows drawn over the coin's plate");
  std::vector<Picture> parts;
  for (const TaskLevelGui::GoalRow& row : task->mGoalRows) {
    parts.push_back({"goal picture", row.picture, 0});
    parts.push_back({"goal number", row.number, 0});
  }
  for (std::size_t a = 0; a < parts.size(); ++a) {
    if (!Inside(parts[a].rect, task->mPlateRect))
      faults.push_back("task window: " + parts[a].name + " " + Where(parts[a].rect) + " off its plate " +
                       Where(task->mPlateRect));
    for (std::size_t b = a + 1; b < parts.size(); ++b)
      if (Crosses(parts[a].rect, parts[b].rect))
        faults.push_back("task window: " + parts[a].name + " " + Where(parts[a].rect) + " and " + parts[b].name +
                         " " + Where(parts[b].rect) + " overlap");
  }
}

// The goal table's numbers, which the HUD draws itself: each inside its
// box, its glyphs side by side rather than over each other. A goal's
// numbers are drawn at their largest, every unit of it done but one.
void CheckGoalNumbers(std::vector<std::string>& faults) {
  const GamePanel* panel = GamePanel::Instance();
  const LevelTaskInfo* info = LevelTaskInfo::Instance();
  if (!panel || !panel->mFont || !info || info->mGoals.empty()) return;
  constexpr uint32_t kRightMiddle = 6;
  constexpr uint32_t kLeftMiddle = 5;
  const bool moneyFirst = info->mGoals[0] && info->mGoals[0]->good == GOOD_MONEY;
  for (std::size_t i = 0; i < info->mGoals.size(); ++i) {
    const LevelTaskInfo::Obj* goal = info->mGoals[i];
    if (!goal) continue;
    Orvik::Rect boxes[2];
    GamePanel::GoalNumberBoxes(i, goal->good == GOOD_MONEY, moneyFirst, boxes[0], boxes[1]);
    const std::string numbers[2] = {std::to_string(goal->target), "/" + std::to_string(std::max(goal->target - 1, 0))};
    const uint32_t flags[2] = {kRightMiddle, kLeftMiddle};
    for (int n = 0; n < 2; ++n) {
      const std::u16string text(numbers[n].begin(), numbers[n].end());
      const std::string what = "goal " + std::to_string(i) + " \"" + numbers[n] + "\"";
      std::vector<Orvik::Rect> cells;
      Orvik::TextLayout::PlaceAligned(*panel->mFont, boxes[n], text, flags[n], GamePanel::kGoalSpacing,
                                      [&](const Orvik::GlyphQuad& q) {
                                        if (q.glyph && q.w > 0.0f) cells.emplace_back(q.x, q.y, q.x + q.w, q.y + q.h);
                                      });
      if (cells.empty()) continue;
      const Orvik::Rect all(cells.front().left, cells.front().top, cells.back().right, cells.back().bottom);
      if (all.left < boxes[n].left - kGlyphAir || all.right > boxes[n].right + kGlyphAir)
        faults.push_back("HUD: " + what + " " + Where(all) + " is wider than its box " + Where(boxes[n]));
      for (std::size_t k = 1; k < cells.size(); ++k)
        if (cells[k - 1].right - cells[k].left > 1.0f) {
          faults.push_back("HUD: " + what + " has its glyphs over each other: " + Where(cells[k - 1]) + " and " +
                           Where(cells[k]));
          break;
        }
    }
  }
}

std::string ObjectName(const Entity& entity) {
  return "object of kind " + std::to_string(entity.mTypeCode) + " at " + std::to_string(entity.mCol) + "," +
         std::to_string(entity.mRow);
}

// What the objects draw, as shown: whole on the screen, clear of the HUD,
// and clear of each other's pictures (a sale board stands in front of no
// house, shed or well).
void CheckFieldPictures(const std::vector<Orvik::Rect>& hud, std::vector<std::string>& faults) {
  std::vector<FieldPictures::Picture> pictures = FieldPictures::Take();
  // The order rows the objects' queues draw under them, cells edge to edge.
  if (const Level* level = Level::Instance(); level && level->mEntityManager)
    for (const auto& [kind, entity] : level->mEntityManager->mEntities) {
      if (!entity || entity->mCapacity == 0) continue;
      const Orvik::Vector2& at = entity->mIconPos;
      if (at.x == 0.0f && at.y == 0.0f) continue;
      FieldPictures::Picture row;
      row.entity = entity;
      row.image = kOrderRow;
      row.rect = Orvik::Rect(at.x, at.y, at.x + EntityTaskManager::kSlotWidth * (EntityTaskManager::kSlots - 1) + 22.0f,
                             at.y + 23.0f);
      pictures.push_back(row);
    }
  auto name = [](const FieldPictures::Picture& p) {
    return ObjectName(*p.entity) + "'s picture " + p.image + " " + Where(p.rect);
  };
  // The hubs the background's parts turn about, which nothing on the field
  // stands in front of: a board or a house over one leaves a wheel
  // turning about nothing.
  std::vector<std::pair<std::string, Orvik::Rect>> hubs;
  const auto hubArea = [](const Orvik::Vector2& at, float radius) {
    return Orvik::Rect(at.x - radius, at.y - radius, at.x + radius, at.y + radius);
  };
  const Level* level = Level::Instance();
  if (level && dynamic_cast<const Bk03*>(level->mBackground))
    hubs.emplace_back("the water wheel's hub", hubArea(Bk03::WheelHub(), kWheelHubRadius));
  if (level && dynamic_cast<const Bk01*>(level->mBackground))
    for (int i = 0; i < 3; ++i) hubs.emplace_back("a windmill's hub", hubArea(Bk01::SailHub(i), kSailHubRadius));
  std::set<std::string> seen;
  auto add = [&](const std::string& fault) {
    if (seen.insert(fault).second) faults.push_back(fault);
  };
  for (std::size_t a = 0; a < pictures.size(); ++a) {
    const FieldPictures::Picture& p = pictures[a];
    // Off the screen: left, right and above it.
    const Orvik::Rect outside[] = {Orvik::Rect(p.rect.left, p.rect.top, 0.0f, p.rect.bottom),
                                   Orvik::Rect(kScreenWidth, p.rect.top, p.rect.right, p.rect.bottom),
                                   Orvik::Rect(p.rect.left, p.rect.top, p.rect.right, 0.0f)};
    int cut = 0;
    for (const Orvik::Rect& off : outside)
      if (off.right > off.left && off.bottom > off.top) cut += p.PixelsIn(off);
    if (cut > kCommonPixels) add("field: " + name(p) + " is cut by the screen's edge");
    for (const Orvik::Rect& area : hud)
      if (Crosses(p.rect, area) && p.PixelsIn(area) > kCommonPixels)
        add("field: " + name(p) + " lies under the HUD's " + Where(area));
    for (const auto& [part, hub] : hubs)
      if (p.PixelsIn(hub) > kCommonPixels) add("field: " + name(p) + " covers " + part + " " + Where(hub));
    for (std::size_t b = a + 1; b < pictures.size(); ++b) {
      const FieldPictures::Picture& q = pictures[b];
      // An object's pictures lie over each other on purpose, its order row
      // over its own foot too; a row over another object's picture (a
      // roof of the floor below) hides it.
      if (q.entity == p.entity || !Crosses(p.rect, q.rect)) continue;
      const int common = p.CommonPixels(q);
      if (common > kCommonPixels)
        add("field: " + name(p) + " and " + name(q) + " overlap by " + std::to_string(common) + " pixels");
    }
  }
}

void CheckField(GameDriver& game, std::vector<std::string>& faults) {
  const Level* level = Level::Instance();
  if (!level || !level->mEntityManager) return;
  const std::vector<Orvik::Rect> hud = HudAreas(game);
  // The shop's stall draws its roof 38 pixels down its picture, and the
  // awning behind it from its upgrade on: neither may cover an order row
  // that hangs under the floor overhead.
  if (const EntityShop* shop = level->GetShop()) {
    std::vector<std::pair<std::string, Orvik::Rect>> parts;
    const std::size_t step = std::min<std::size_t>(shop->mUpgrade, shop->mShopOffsets.size() - 1);
    const Orvik::Vector2 stall = shop->mPos + shop->mShopOffsets[step];
    parts.emplace_back("stall's roof", Orvik::Rect(stall.x, stall.y + 38.0f, stall.x + 140.0f, stall.y + 190.0f));
    for (std::size_t back = 1; back < shop->mBackOffsets.size(); ++back) {
      const Orvik::Vector2 at = shop->mPos + shop->mBackOffsets[back];
      parts.emplace_back("awning " + std::to_string(back), Orvik::Rect(at.x, at.y, at.x + 170.0f, at.y + 40.0f));
    }
    for (const auto& [kind, entity] : level->mEntityManager->mEntities) {
      if (!entity || entity == shop || entity->mCapacity == 0) continue;
      const Orvik::Vector2& at = entity->mIconPos;
      if (at.x == 0.0f && at.y == 0.0f) continue;
      const Orvik::Rect row(at.x, at.y, at.x + EntityTaskManager::kSlotWidth * (EntityTaskManager::kSlots - 1) + 22.0f,
                            at.y + 23.0f);
      for (const auto& [name, part] : parts)
        if (Crosses(part, row))
          faults.push_back("field: the shop's " + name + " " + Where(part) + " covers the order row of kind " +
                           std::to_string(kind) + " " + Where(row));
    }
  }
  for (const auto& [kind, entity] : level->mEntityManager->mEntities) {
    if (!entity || entity->mRect.IsEmpty()) continue;
    for (const Orvik::Rect& area : hud)
      if (Crosses(entity->mRect, area))
        faults.push_back("field: " + ObjectName(*entity) + " " + Where(entity->mRect) + " enters the HUD's " +
                         Where(area));
  }
  CheckFieldPictures(hud, faults);
}

// The hint window up, as Hint::Draw lays it out: each text inside its box
// and the window, each picture inside the window, clear of the other
// pictures and of every text.
void CheckHint(GameDriver& game, std::vector<std::string>& faults) {
  const HintManager* hints = game.TheMain().mHintManager;
  if (!hints || !hints->mCurrent || !hints->mCurrent->hint) return;
  if (HintManager::Opacity(hints->mCurrent->wait) <= 0.0f) return;
  std::string name = "hint";
  for (const auto& [key, entry] : hints->mEntries)
    if (&entry == hints->mCurrent) name = "hint " + key;
  const Hint& hint = *hints->mCurrent->hint;
  const Orvik::Vector2 at = hint.mWindowPos;
  const Orvik::Rect window(at.x, at.y, at.x + static_cast<float>(hint.mWidth), at.y + static_cast<float>(hint.mHeight));
  std::vector<Words> words;
  for (const auto& [key, text] : hint.mTexts) {
    if (!text) continue;
    const Orvik::Rect& a = text->mTextArea;
    const Orvik::Rect area(a.left + at.x, a.top + at.y, a.right + at.x, a.bottom + at.y);
    const Orvik::Rect glyphs = GlyphBounds(*text, area);
    if (glyphs.IsEmpty()) continue;
    words.push_back({key, glyphs, 0});
    const bool wide = glyphs.left < area.left - kGlyphAir || glyphs.right > area.right + kGlyphAir;
    const bool tall = glyphs.top < area.top - kGlyphAir || glyphs.bottom > area.bottom + kGlyphAir;
    if (wide || tall)
      faults.push_back(name + ": text " + key + " is " + (wide ? "wider" : "taller") + " than its box: " +
                       Where(glyphs) + " in " + Where(area));
    else if (!Inside(glyphs, window))
      faults.push_back(name + ": text " + key + " " + Where(glyphs) + " runs out of the window " + Where(window));
  }
  std::vector<Picture> pictures;
  for (const auto& [key, sprite] : hint.mImages) {
    if (!sprite || sprite->mSrcRect.IsEmpty()) continue;
    Orvik::Vector2 p = sprite->mPos + at;
    if (const auto offset = hint.mImageOffsets.find(key); offset != hint.mImageOffsets.end()) p = p + offset->second;
    const Orvik::Rect rect(p.x, p.y, p.x + sprite->mSrcRect.Width(), p.y + sprite->mSrcRect.Height());
    pictures.push_back({key, rect, 0});
    if (!Inside(rect, window))
      faults.push_back(name + ": picture " + key + " " + Where(rect) + " runs out of the window " + Where(window));
  }
  for (std::size_t a = 0; a < pictures.size(); ++a) {
    for (std::size_t b = a + 1; b < pictures.size(); ++b)
      if (Crosses(pictures[a].rect, pictures[b].rect))
        faults.push_back(name + ": pictures " + pictures[a].name + " " + Where(pictures[a].rect) + " and " +
                         pictures[b].name + " " + Where(pictures[b].rect) + " overlap");
    for (const Words& w : words)
      if (Crosses(pictures[a].rect, w.glyphs))
        faults.push_back(name + ": picture " + pictures[a].name + " " + Where(pictures[a].rect) + " and text " +
                         w.name + " " + Where(w.glyphs) + " overlap");
  }
}

// The map shop's arrows over the slots the next level wants: an arrow
// stands over its own slot's picture, never over a name, a button or
// another slot.
void CheckMapShop(std::vector<std::string>& faults) {
  const Map* map = Map::Instance();
  const MapShopGui* shop = map ? map->mShop : nullptr;
  if (!shop || !shop->mEnabled || !shop->mGui || !shop->mGui->mVisible) return;
  Orvik::SafeVector<int32_t> wanted{"int"};
  if (!shop->HasUnmetRequirement(&wanted)) return;
  std::vector<Words> words;
  std::vector<Picture> pictures;
  int order = 0;
  Collect(*shop->mGui, pictures, words, order);
  const float w = static_cast<float>(shop->mMountWidth);
  const float h = static_cast<float>(shop->mMountHeight);
  for (int32_t slot : wanted) {
    const Orvik::Vector2 tip = MapShopGui::ArrowTip(slot);
    // The arrow's ink as it bobs: 60 wide, from 94 above its tip.
    const Orvik::Rect arrow(tip.x - 30.0f, tip.y - 94.0f, tip.x + 30.0f, tip.y);
    const std::string name = "map shop: the arrow at slot " + std::to_string(slot) + " " + Where(arrow);
    for (const Words& text : words)
      if (Crosses(arrow, text.glyphs)) faults.push_back(name + " covers text " + text.name + " " + Where(text.glyphs));
    for (const Picture& picture : pictures)
      if (Crosses(arrow, picture.rect))
        faults.push_back(name + " covers " + picture.name + " " + Where(picture.rect));
    for (std::size_t i = 0; i < shop->mItems.size(); ++i) {
      const MapShopItem& item = *shop->mItems[i];
      if (static_cast<int32_t>(i) == slot || item.mState == MapShopItem::kLocked) continue;
      const Orvik::Rect mount(item.mPos.x, item.mPos.y, item.mPos.x + w, item.mPos.y + h);
      if (Crosses(arrow, mount)) faults.push_back(name + " covers slot " + std::to_string(i) + " " + Where(mount));
    }
  }
}

// The rival's race: each face above its own bar's start, each bar within
// its frame, no face over a bar; looked at while no rows change places.
void CheckRaceBoard(std::vector<std::string>& faults) {
  if (!gProgressBoardList || gProgressBoardList->mCurrent != ProgressBoardList::kCompeteBoard) return;
  const CompeteBoard& board = gProgressBoardList->Compete();
  if (!board.mVisible || board.mSwapFirst >= 0 || board.mSwitching || !board.mIcons || !board.mProgressBar ||
      !board.mProgressMount || board.mIcons->mFrames.empty())
    return;
  const Orvik::Rect& frame = board.mIcons->mFrames[0];
  // The bar at its longest, as the board cuts it from its picture.
  const float barWidth = 145.0f;
  const float barHeight = board.mProgressBar->mSrcRect.Height();
  const Orvik::Rect& track = board.mProgressMount->mSrcRect;
  std::vector<Picture> faces;
  std::vector<Picture> bars;
  for (std::size_t i = 0; i < board.mCompetitors.size(); ++i) {
    const CompeteBoard::Competitor& row = *board.mCompetitors[i];
    const std::string n = std::to_string(i);
    faces.push_back({"face " + n, Orvik::Rect(row.mX + 22.0f, row.mY + 8.0f, row.mX + 22.0f + frame.Width(),
                                              row.mY + 8.0f + frame.Height()), 0});
    const Orvik::Rect bar(row.mX + 32.0f, row.mY + 28.0f, row.mX + 32.0f + barWidth, row.mY + 28.0f + barHeight);
    bars.push_back({"bar " + n, bar, 0});
    const Orvik::Rect mount(row.mX + 13.0f, row.mY + 21.0f, row.mX + 13.0f + track.Width(),
                            row.mY + 21.0f + track.Height());
    if (!Inside(bar, mount)) faults.push_back("race board: bar " + n + " " + Where(bar) + " out of its frame " + Where(mount));
  }
  for (const Picture& face : faces)
    for (const Picture& bar : bars)
      if (Crosses(face.rect, bar.rect))
        faults.push_back("race board: " + face.name + " " + Where(face.rect) + " covers " + bar.name + " " + Where(bar.rect));
}

// The map's scenery as the landscape shows it now: no item's picture over
// another's or over the water, and each of the mill's sails turning on its
// own tower, off the water.
class MapScenery {
 public:
  explicit MapScenery(Map& map) : mMap(map) {
    for (Orvik::Mesh* river : map.mRivers) AddWater(river);
    AddWater(map.mPond);
  }

  void Check(std::vector<std::string>& faults) {
    if (!mMap.mItemIcons || mMap.mItemIcons->mFrames.empty()) return;
    const std::vector<uint8_t>& alpha = Alpha(mMap.mItemIcons->GetImageName());
    // Shown and whole: an effect under way is drawn over things on purpose.
    std::vector<const MapItem*> shown;
    for (const MapItem* item : mMap.mDrawItems)
      if (item && item->mDraw && !item->mEffectOn) shown.push_back(item);
    const auto name = [&](const MapItem& item) {
      return "scenery item " + std::to_string(item.mIndex) + " " + Where(Bounds(item));
    };
    for (std::size_t a = 0; a < shown.size(); ++a) {
      const MapItem& p = *shown[a];
      int wet = 0;
      Each(Bounds(p), [&](float x, float y) { wet += Shows(p, alpha, x, y) && InWater(x, y); });
      if (wet > kCommonPixels) faults.push_back("map: " + name(p) + " lies over the water by " + std::to_string(wet) + " pixels");
      for (std::size_t b = a + 1; b < shown.size(); ++b) {
        const MapItem& q = *shown[b];
        int common = 0;
        Each(Bounds(p), [&](float x, float y) { common += Shows(p, alpha, x, y) && Shows(q, alpha, x, y); });
        if (common > kCommonPixels)
          faults.push_back("map: " + name(q) + " is drawn over " + name(p) + " by " + std::to_string(common) + " pixels");
      }
    }
    for (std::size_t m = 0; m < shown.size(); ++m) {
      const MapItem& mill = *shown[m];
      if (mill.mFunction != MapItem::kMill) continue;
      for (int i = 0; i < 3; ++i) {
        Orvik::Mesh* sail = mMap.mMill[i];
        if (!sail || !sail->HasGrid() || sail->mNumsCellX < 2 || sail->mNumsCellY < 2) continue;
        // The picture turns inside its corners, about their middle; its
        // blades sweep the disc within them.
        const Orvik::RenderVertex* c[4] = {&sail->GridVertex(0, 0), &sail->GridVertex(1, 0), &sail->GridVertex(0, 1),
                                           &sail->GridVertex(1, 1)};
        float hx = 0.0f, hy = 0.0f, left = c[0]->x, right = c[0]->x, top = c[0]->y, bottom = c[0]->y;
        for (const Orvik::RenderVertex* v : c) {
          hx += v->x / 4.0f;
          hy += v->y / 4.0f;
          left = std::min(left, v->x), right = std::max(right, v->x);
          top = std::min(top, v->y), bottom = std::max(bottom, v->y);
        }
        const float reach = 0.45f * std::min(right - left, bottom - top);
        const std::string what = "map: sail " + std::to_string(i) + " about (" + std::to_string(static_cast<int>(hx)) +
                                 "," + std::to_string(static_cast<int>(hy)) + ")";
        int wet = 0;
        Each(Orvik::Rect(hx - reach, hy - reach, hx + reach, hy + reach), [&](float x, float y) {
          wet += (x - hx) * (x - hx) + (y - hy) * (y - hy) <= reach * reach && InWater(x, y);
        });
        if (wet > kCommonPixels) faults.push_back(what + " turns over the water by " + std::to_string(wet) + " pixels");
        // The tower stands under the hub: the mill's own picture shows just
        // below it, and nothing drawn later hides it.
        int tower = 0;
        Each(Orvik::Rect(hx - 2.0f, hy + 2.0f, hx + 2.0f, hy + 10.0f),
             [&](float x, float y) { tower += Shows(mill, alpha, x, y); });
        if (tower < 16) faults.push_back(what + " has no tower of " + name(mill) + " under it");
        for (std::size_t b = m + 1; b < shown.size(); ++b) {
          int hidden = 0;
          Each(Orvik::Rect(hx - 4.0f, hy, hx + 4.0f, hy + 12.0f),
               [&](float x, float y) { hidden += Shows(*shown[b], alpha, x, y); });
          if (hidden > kCommonPixels) faults.push_back(what + ": its tower is hidden by " + name(*shown[b]));
        }
      }
    }
  }

 private:
  using Quad = std::vector<Orvik::Vector2>;

  // A mesh's water, row to row, as four-cornered pieces.
  void AddWater(Orvik::Mesh* mesh) {
    if (!mesh || !mesh->HasGrid() || mesh->mNumsCellX < 2) return;
    for (uint16_t row = 0; row + 1 < mesh->mNumsCellY; ++row) {
      const auto at = [&](uint16_t column, uint16_t r) {
        const Orvik::RenderVertex& v = mesh->GridVertex(column, r);
        return Orvik::Vector2(v.x, v.y);
      };
      mWater.push_back({at(0, row), at(1, row), at(1, static_cast<uint16_t>(row + 1)), at(0, static_cast<uint16_t>(row + 1))});
    }
  }

  bool InWater(float x, float y) const {
    for (const Quad& quad : mWater) {
      bool inside = false;
      for (std::size_t i = 0, j = quad.size() - 1; i < quad.size(); j = i++) {
        const Orvik::Vector2& a = quad[i];
        const Orvik::Vector2& b = quad[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      }
      if (inside) return true;
    }
    return false;
  }

  Orvik::Rect Bounds(const MapItem& item) const {
    const Orvik::Rect& frame = mMap.mItemIcons->GetFrameRect(static_cast<uint16_t>(
        std::min<std::size_t>(item.mIndex, mMap.mItemIcons->mFrames.size() - 1)));
    const float x = std::trunc(item.mPos.x);
    const float y = std::trunc(item.mPos.y);
    return Orvik::Rect(x, y, x + frame.Width(), y + frame.Height());
  }

  // Whether the item's picture shows at the screen's point.
  bool Shows(const MapItem& item, const std::vector<uint8_t>& alpha, float x, float y) const {
    const Orvik::Rect bounds = Bounds(item);
    if (!bounds.Contains(x, y)) return false;
    if (alpha.empty()) return true;
    const Orvik::Rect& frame = mMap.mItemIcons->GetFrameRect(static_cast<uint16_t>(
        std::min<std::size_t>(item.mIndex, mMap.mItemIcons->mFrames.size() - 1)));
    const int tx = static_cast<int>(frame.left + (x - bounds.left));
    const int ty = static_cast<int>(frame.top + (y - bounds.top));
    if (tx < 0 || ty < 0 || tx >= mWidth || ty >= mHeight) return false;
    return alpha[static_cast<std::size_t>(ty) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(tx)] >=
           kShows;
  }

  // The picture's alpha; empty (everything shows) when it cannot be read.
  const std::vector<uint8_t>& Alpha(const std::string& image) {
    std::vector<uint8_t> bytes;
    if (!Orvik::ImageFile::Read(image, bytes)) return mAlpha;
    const std::unique_ptr<Orvik::PngImage> png = Orvik::DecodePng(bytes.data(), bytes.size());
    if (!png) return mAlpha;
    mWidth = png->mWidth;
    mHeight = png->mHeight;
    const std::size_t pixels = static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight);
    mAlpha.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) mAlpha[i] = png->mPixels[4 * i + 3];
    return mAlpha;
  }

  // Every pixel centre of the area.
  template <class Visit>
  static void Each(const Orvik::Rect& area, Visit visit) {
    for (int y = static_cast<int>(std::floor(area.top)); y < static_cast<int>(std::ceil(area.bottom)); ++y)
      for (int x = static_cast<int>(std::floor(area.left)); x < static_cast<int>(std::ceil(area.right)); ++x)
        visit(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
  }

  // A pixel fainter than this does not count as drawn.
  static constexpr uint8_t kShows = 96;

  Map& mMap;
  std::vector<Quad> mWater;
  std::vector<uint8_t> mAlpha;
  int mWidth = 0;
  int mHeight = 0;
};

}  // namespace

Orvik::Rect GlyphBounds(const Orvik::GuiText& text) { return GlyphBounds(text.mText, text.mText.mTextArea); }

Orvik::Rect GlyphBounds(const Orvik::Text& t, const Orvik::Rect& area) {
  if (!t.mFont) return {};
  const std::u16string shown = Shown(t);
  if (shown.empty()) return {};
  bool any = false;
  Orvik::Rect bounds;
  auto add = [&](const Orvik::GlyphQuad& q) {
    if (!q.glyph || q.w <= 0.0f || q.h <= 0.0f) return;
    const Orvik::Rect cell(q.x, q.y, q.x + q.w, q.y + q.h);
    if (!any) {
      bounds = cell;
      any = true;
      return;
    }
    bounds = Orvik::Rect(std::min(bounds.left, cell.left), std::min(bounds.top, cell.top),
                         std::max(bounds.right, cell.right), std::max(bounds.bottom, cell.bottom));
  };
  // Spaces carry no ink: a trailing one may run past the box.
  std::u16string trimmed = shown;
  while (!trimmed.empty() && (trimmed.back() == u' ' || trimmed.back() == u'\n')) trimmed.pop_back();
  if (trimmed.empty()) return {};
  if (!t.mClipRect.IsEmpty()) {
    Orvik::TextLayout::PlaceAreaClipped(*t.mFont, area, trimmed, t.mAlign, t.mSRatio, t.mHRatio, add);
  } else {
    Orvik::TextLayout::PlaceArea(*t.mFont, area, trimmed, t.mSizeW, t.mSizeH, t.mAlign, t.mSRatio, t.mHRatio, add);
  }
  return any ? bounds : Orvik::Rect();
}

std::vector<Orvik::Rect> HudAreas(GameDriver& game) {
  std::vector<Orvik::Rect> areas;
  GamePanel* panel = GamePanel::Instance();
  if (game.TheMain().mCurrent != kGameScreen || !panel) return areas;
  // The strip under the field.
  areas.emplace_back(0.0f, 675.0f, 1024.0f, 768.0f);
  for (Orvik::GuiContainer* top : panel->mTopInfo)
    if (top && top->mVisible) areas.push_back(DrawnRect(*top));
  if (const Orvik::Rect goals = GamePanel::GoalTableRect(); !goals.IsEmpty()) areas.push_back(goals);
  // The buyers' portraits under it, each drawn about its point.
  const GamePanelPers* strip = panel->mPersPanel.get();
  if (strip && strip->mSprite && !strip->mSprite->mFrames.empty() && strip->mPortraits.size() >= GamePanelPers::kPortraits)
    for (std::size_t i = 0; i + 1 < GamePanelPers::kPortraits; ++i) {
      const GamePanelPers::Portrait& portrait = strip->mPortraits[i];
      const float w = strip->mSprite->mFrames[0].Width() * portrait.scaleX / 2.0f;
      const float h = strip->mSprite->mFrames[0].Height() * portrait.scaleY / 2.0f;
      areas.emplace_back(portrait.x - w, portrait.y - h, portrait.x + w, portrait.y + h);
    }
  return areas;
}

std::vector<std::string> LayoutFaults(GameDriver& game) {
  std::vector<std::string> faults;
  for (Orvik::GuiContainer* container : ShownContainers(game)) CheckWindow(*container, faults);
  CheckHint(game, faults);
  if (game.TheMain().mCurrent == kMapScreen) {
    CheckMapShop(faults);
    CheckRaceBoard(faults);
    if (Map* map = Map::Instance(); map && !(map->mShop && map->mShop->mEnabled)) MapScenery(*map).Check(faults);
  }
  if (game.TheMain().GetGameGuiManager()->GetCurrentId() == GMT_TASK_LEVEL) CheckTaskPlate(game, faults);
  // The field once it is in play, not under its opening windows.
  if (game.TheMain().mCurrent == kGameScreen && game.TheMain().GetGameGuiManager()->GetCurrentId() == GMT_NONE)
    CheckField(game, faults);
  if (game.TheMain().mCurrent == kGameScreen) CheckGoalNumbers(faults);
  return faults;
}

bool WritePicture(GameDriver& game, const std::string& path) {
  constexpr int kWidth = 1024;
  constexpr int kHeight = 768;
  std::vector<uint8_t> rgba = game.ReadPicture(0, 0, kWidth, kHeight);
  if (rgba.size() < static_cast<std::size_t>(kWidth) * kHeight * 4) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_RGBA;
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), kWidth * 4, nullptr) != 0;
}

}  // namespace TestSupport
