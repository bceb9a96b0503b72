// Every place the game shows a good, drawn from the demo data as the game
// draws it and read back: at the frame the game takes for a good, each
// sheet shows that good's own picture. No two goods share a shape (a
// coloured tile with a number on it would), and a good looks the same on
// every sheet, whatever the size: each frame is told apart by its likeness
// to the storehouse window's large pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/AnimatedSprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "game/entity/BuildingKind.h"
#include "game/entity/EntityTaskManager.h"
#include "game/game/FrameSequences.h"
#include "game/pers/PersRunBuyer.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

// Every good with a picture of its own: the crops, each product (its first
// code: one unit), the bought goods, money and a bucket of water.
constexpr std::array<uint8_t, 21> kGoods = {84,  85,  86,  87,  88,  89,  92,  95,  98,  101, 104,
                                            107, 110, 113, 114, 115, 118, 119, 122, 125, 126};
constexpr uint8_t kMoney = 125;

// Where one sheet's pictures are: its data file and table (a path of
// fields), the part of a frame the picture lies in, and the frame that
// shows each good.
struct Sheet {
  std::string name;
  std::string file;
  std::vector<std::string> table;
  // Left, top, right and bottom of the picture's part of a frame, from its
  // corner; a right or bottom of 0 or less counts from the frame's own.
  std::array<int, 4> area;
  std::function<std::map<uint8_t, int>()> frames;
};

void PrintTo(const Sheet& sheet, std::ostream* os) { *os << sheet.name; }

// The goods of the game's goods pictures (GetGoodImageIndex), the frame
// shifted by `offset`; money only where the sheet has its frame.
std::map<uint8_t, int> ByImageIndex(bool money, int offset = 0) {
  std::map<uint8_t, int> frames;
  for (uint8_t good : kGoods)
    if (good != kMoney || money) frames[good] = GetGoodImageIndex(good) + offset;
  return frames;
}

std::map<uint8_t, int> OrderQueue() {
  std::map<uint8_t, int> frames;
  for (uint8_t good : kGoods)
    if (EntityTaskManager::GetIconFrame(good) != 0) frames[good] = EntityTaskManager::GetIconFrame(good);
  return frames;
}

std::map<uint8_t, int> Thoughts() {
  std::map<uint8_t, int> frames;
  for (uint8_t good : kGoods)
    if (PersRunBuyer::IsDreamCode(good)) frames[good] = PersRunBuyer::DreamToFrame(good);
  return frames;
}

std::vector<const BuildingKind*> Buildings() {
  std::vector<const BuildingKind*> kinds;
  for (uint8_t type = 26; type <= 66; type += 4)
    if (const BuildingKind* kind = BuildingKind::Find(type)) kinds.push_back(kind);
  return kinds;
}

// The progress panel over a working building: its product, one unit.
std::map<uint8_t, int> ProgressProducts() {
  std::map<uint8_t, int> frames;
  for (const BuildingKind* kind : Buildings()) frames[kind->firstProduct] = kind->progressIconBase;
  return frames;
}

// The HUD's order buttons of a building: one unit of its product.
std::map<uint8_t, int> OrderButtons() {
  std::map<uint8_t, int> frames;
  for (const BuildingKind* kind : Buildings()) frames[kind->firstProduct] = kind->orderIconBase;
  return frames;
}

const std::vector<Sheet>& Sheets() {
  static const std::vector<Sheet> sheets = {
      {"ShelfAndStoreCells", "shop.lua", {"ShopObj"}, {0, 0, 0, 0}, [] { return ByImageIndex(true); }},
      {"WindowRows", "storeshop.gui", {"StoreShopObj"}, {0, 0, 0, 0}, [] { return ByImageIndex(false); }},
      {"TaskWindow", "tasklevelgui.gui", {"TaskItemSprites"}, {0, 0, 0, 0}, [] { return ByImageIndex(false); }},
      {"WindowStore", "storeshop1.gui", {"StoreHouseListObj"}, {0, 0, 0, 0}, [] { return ByImageIndex(false); }},
      // The waiting looks lie on a plate; the picture is inside its rim.
      {"WindowStoreWaiting", "storeshop1.gui", {"StoreHouseListObj1"}, {4, 4, -4, -4},
       [] { return ByImageIndex(false); }},
      {"WindowShelf", "storeshop1.gui", {"ShopListObj"}, {0, 0, 0, 0}, [] { return ByImageIndex(false); }},
      {"WindowShelfWaiting", "storeshop1.gui", {"ShopListObj1"}, {4, 4, -4, -4}, [] { return ByImageIndex(false); }},
      {"GoalTable", "panel.gui", {"TaskTableObjList"}, {0, 0, 0, 0}, [] { return ByImageIndex(true); }},
      {"InHand", "pers_obj.lua", {"Obj"}, {0, 0, 0, 0}, [] { return ByImageIndex(true, 1); }},
      // Up and left in the bubble, clear of a buyer's count.
      {"Thoughts", "chardream.lua", {"CharDream"}, {16, 5, 54, 43}, Thoughts},
      // The queue's icons lie on a slot's paper.
      {"OrderQueue", "guibuilding.lua", {"BuildingTaskList"}, {1, 1, -1, -1}, OrderQueue},
      {"ProgressPanel", "guibuilding.lua", {"IconsProgressList"}, {0, 0, 0, 0}, ProgressProducts},
      // The count stands right of the picture.
      {"OrderButtons", "panel.gui", {"PanelBuilding", "Task1", "AniSprNormal"}, {0, 0, 34, 0}, OrderButtons},
  };
  return sheets;
}

// A picture read back: its pixels over a plain backdrop.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
  const uint8_t* At(int x, int y) const { return &rgb[static_cast<std::size_t>((y * width + x) * 3)]; }
};

// The backdrop: a colour no good is painted in.
constexpr uint8_t kBackdrop[3] = {40, 160, 200};

int Distance(const uint8_t* a, const uint8_t* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The colour most of the picture's area has: the backdrop, or the plate
// a picture lies on.
std::array<uint8_t, 3> Ground(const Picture& p) {
  std::map<int, int> counts;
  std::map<int, std::array<uint8_t, 3>> colours;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* c = p.At(x, y);
      const int key = (c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3);
      ++counts[key];
      colours[key] = {c[0], c[1], c[2]};
    }
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return colours[most->first];
}

// The shape: the pixels that stand out from the ground.
std::vector<bool> Shape(const Picture& p) {
  const std::array<uint8_t, 3> ground = Ground(p);
  std::vector<bool> shape(static_cast<std::size_t>(p.width * p.height));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      shape[static_cast<std::size_t>(y * p.width + x)] = Distance(p.At(x, y), ground.data()) > 60;
  return shape;
}

// Of the pixels either shape covers, the share only one covers.
double ShapeDifference(const Picture& a, const Picture& b) {
  const std::vector<bool> sa = Shape(a), sb = Shape(b);
  int either = 0, one = 0;
  for (std::size_t i = 0; i < sa.size() && i < sb.size(); ++i) {
    either += sa[i] || sb[i];
    one += sa[i] != sb[i];
  }
  return either ? static_cast<double>(one) / either : 0.0;
}

// A likeness that does not depend on the size: the shape's bounding box
// cut into a grid, each cell's share of the shape and its mean colour.
constexpr int kGrid = 6;
using Likeness = std::array<double, kGrid * kGrid * 4>;

Likeness LikenessOf(const Picture& p) {
  const std::vector<bool> shape = Shape(p);
  int left = p.width, top = p.height, right = -1, bottom = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (shape[static_cast<std::size_t>(y * p.width + x)]) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  Likeness likeness{};
  if (right < 0) return likeness;
  std::array<double, kGrid * kGrid> count{}, all{};
  const double w = right - left + 1.0, h = bottom - top + 1.0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const int cell = std::min(kGrid - 1, static_cast<int>((y - top) * kGrid / h)) * kGrid +
                       std::min(kGrid - 1, static_cast<int>((x - left) * kGrid / w));
      all[cell] += 1.0;
      if (!shape[static_cast<std::size_t>(y * p.width + x)]) continue;
      count[cell] += 1.0;
      for (int k = 0; k < 3; ++k) likeness[cell * 4 + k] += p.At(x, y)[k];
    }
  for (int cell = 0; cell < kGrid * kGrid; ++cell) {
    for (int k = 0; k < 3; ++k) likeness[cell * 4 + k] = count[cell] ? likeness[cell * 4 + k] / count[cell] : 0.0;
    likeness[cell * 4 + 3] = all[cell] ? 255.0 * count[cell] / all[cell] : 0.0;
  }
  return likeness;
}

double Apart(const Likeness& a, const Likeness& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
  return sum;
}

// Draws goods frames as the game does and reads them back.
class GoodsDrawing {
 public:
  GoodsDrawing() : mWorld(true) { mWorld.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string()); }

  bool Ready() {
    if (!mWorld.Gl().Ok()) return false;
    mTarget = Orvik::_GetTextureManager()->CreateRenderTexture("target");
    mWorld.Render().mClearColour =
        Orvik::Colour(kBackdrop[0] / 255.0f, kBackdrop[1] / 255.0f, kBackdrop[2] / 255.0f, 1);
    return mTarget != nullptr;
  }

  Orvik::AnimatedSprite* Load(const Sheet& sheet) {
    Orvik::LuaScript script;
    script.DoFile(sheet.file);
    Orvik::LuaStackGuard guard(script);
    Orvik::LuaObject table = script.GetGlobal(sheet.table[0]);
    for (std::size_t i = 1; i < sheet.table.size(); ++i) table = table.GetField(sheet.table[i].c_str());
    return table.IsTable() ? mWorld.Sprites().CreateAnimatedSpriteFromTable(table) : nullptr;
  }

  // The frame drawn alone at the corner, its picture's part read back.
  Picture Draw(const Sheet& sheet, Orvik::AnimatedSprite& sprite, int frame) {
    Picture p;
    if (frame < 0 || static_cast<std::size_t>(frame) >= sprite.mFrames.size()) {
      ADD_FAILURE() << sheet.name << ": no frame " << frame;
      return p;
    }
    const Orvik::Rect& rect = sprite.GetFrameRect(static_cast<uint16_t>(frame));
    const int width = static_cast<int>(rect.Width()), height = static_cast<int>(rect.Height());
    const int left = sheet.area[0], top = sheet.area[1];
    const int right = sheet.area[2] > 0 ? sheet.area[2] : width + sheet.area[2];
    const int bottom = sheet.area[3] > 0 ? sheet.area[3] : height + sheet.area[3];
    mWorld.Render().BeginFrame();
    mWorld.Render().BeginScene(mTarget);
    sprite.DrawFrame(static_cast<uint16_t>(frame), 0, 0);
    mWorld.Render().EndScene();
    const std::vector<uint8_t> rgba = mWorld.Gl().Read(mTarget, left, top, right - left, bottom - top);
    p.width = right - left;
    p.height = bottom - top;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) p.rgb.insert(p.rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return p;
  }

  // Each good's frame of the sheet.
  std::map<uint8_t, Picture> DrawAll(const Sheet& sheet) {
    std::map<uint8_t, Picture> pictures;
    Orvik::AnimatedSprite* sprite = Load(sheet);
    if (!sprite) {
      ADD_FAILURE() << sheet.file << " has no " << sheet.table.back();
      return pictures;
    }
    for (const auto& [good, frame] : sheet.frames()) pictures[good] = Draw(sheet, *sprite, frame);
    return pictures;
  }

  // The good whose large picture in the storehouse window the picture is
  // most like.
  uint8_t LooksLike(const Picture& picture) {
    if (mReferences.empty()) {
      const Sheet reference = {"Reference", "storeshop1.gui", {"StoreHouseListObj"}, {0, 0, 0, 0},
                               [] { return ByImageIndex(false); }};
      for (const auto& [good, p] : DrawAll(reference)) mReferences[good] = LikenessOf(p);
      EXPECT_EQ(mReferences.size(), kGoods.size() - 1);
    }
    const Likeness likeness = LikenessOf(picture);
    uint8_t nearest = 0;
    double best = 0.0;
    for (const auto& [good, reference] : mReferences) {
      const double apart = Apart(likeness, reference);
      if (nearest == 0 || apart < best) {
        nearest = good;
        best = apart;
      }
    }
    return nearest;
  }

  TestSupport::DrawableWorld mWorld;
  Orvik::Texture* mTarget = nullptr;
  std::map<uint8_t, Likeness> mReferences;
};

class GoodsPictures : public testing::TestWithParam<Sheet> {
 protected:
  void SetUp() override { ASSERT_TRUE(mDrawing.Ready()) << mDrawing.mWorld.Gl().Error(); }
  GoodsDrawing mDrawing;
};

TEST_P(GoodsPictures, EachGoodHasAShapeOfItsOwn) {
  const std::map<uint8_t, Picture> pictures = mDrawing.DrawAll(GetParam());
  ASSERT_FALSE(pictures.empty());
  for (const auto& [good, picture] : pictures) {
    const std::vector<bool> shape = Shape(picture);
    EXPECT_GT(std::count(shape.begin(), shape.end(), true), picture.width * picture.height / 8)
        << "good " << int(good) << " shows next to nothing";
  }
  // Tiles of one shape told apart by their colour and figures would share it.
  for (auto a = pictures.begin(); a != pictures.end(); ++a)
    for (auto b = std::next(a); b != pictures.end(); ++b)
      EXPECT_GT(ShapeDifference(a->second, b->second), 0.05) << "goods " << int(a->first) << " and " << int(b->first);
}

TEST_P(GoodsPictures, EachFrameLooksLikeItsGoodInTheStorehouseWindow) {
  for (const auto& [good, picture] : mDrawing.DrawAll(GetParam())) {
    if (good == kMoney) continue;  // the storehouse keeps no money
    EXPECT_EQ(int(mDrawing.LooksLike(picture)), int(good)) << "the frame of good " << int(good);
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, GoodsPictures, testing::ValuesIn(Sheets()),
                         [](const auto& info) { return info.param.name; });

// What the workers fetch, as the game shows it: under the progress panel
// of a working building, and in a worker's thought while an input is
// missing.
TEST(GoodsPicturesOfBuildings, TheProgressPanelAndTheWorkersThoughtShowTheBuildingsInputs) {
  GoodsDrawing drawing;
  ASSERT_TRUE(drawing.Ready()) << drawing.mWorld.Gl().Error();
  const Sheet progress = {"ProgressInputs", "guibuilding.lua", {"IconsProgressList"}, {0, 0, 0, 0}, {}};
  Orvik::AnimatedSprite* icons = drawing.Load(progress);
  ASSERT_NE(icons, nullptr);
  for (const BuildingKind* kind : Buildings()) {
    const std::vector<uint8_t> inputs = {kind->boyInput, kind->fairyInputs[0], kind->fairyInputs[1]};
    const uint8_t shown = drawing.LooksLike(drawing.Draw(progress, *icons, kind->inputIcon));
    EXPECT_NE(std::find(inputs.begin(), inputs.end(), shown), inputs.end())
        << kind->name << "'s progress panel shows good " << int(shown);
  }
  // A worker who fetches one good thinks of it, with a question mark
  // right of the middle.
  const Sheet thoughts = {"Thoughts", "chardream.lua", {"CharDream"}, {22, 8, 62, 47}, {}};
  Orvik::AnimatedSprite* bubbles = drawing.Load(thoughts);
  ASSERT_NE(bubbles, nullptr);
  for (const BuildingKind* kind : Buildings()) {
    if (kind->fairyInputs[0] != kind->fairyInputs[1]) continue;
    const uint8_t shown = drawing.LooksLike(drawing.Draw(thoughts, *bubbles, kind->dreamIcon));
    EXPECT_EQ(int(shown), int(kind->boyInput)) << kind->name << "'s worker thinks of good " << int(shown);
  }
}

}  // namespace
