// Where each farm object draws its hint arrow, in the small fixture level
// with a rope run added: a building or a garden without its worker points
// at the HUD's hire button of the page shown, the well at its bucket button
// or at itself, the full storehouse at its flag, a rope point on a planned
// path at its board. Each object's arrow list is swapped for a probe of one
// quad whose corner is the list's own, so the drawn corner is where the
// list stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/particle/ParticleManager.h"
#include "engine/render/Texture.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityWaterwell.h"
#include "game/game/AniMeshContainer.h"
#include "game/game/FrameSequences.h"
#include "game/game/Level.h"
#include "game/records/TableCost.h"
#include "game/records/TypeEntity.h"
#include "tests/game/entity/FixtureLevel.h"
#include "tests/support/LevelWorld.h"

namespace {

constexpr int kRopeColumn = 14;
constexpr int kRopeTop = 2;
constexpr int kRopeBottom = 5;

enum class Object { Building, Garden, Well, Storehouse, Rope };

struct ArrowCase {
  std::string name;
  Object object;
  int32_t tab;      // the page shown
  int32_t clicked;  // 1 selected, -1 not
  // Whether `at` is counted from the object's own place: the well's cell,
  // the storehouse's flag, the rope point's board.
  bool fromObject;
  Orvik::Vector2 at;  // where the arrow list stands
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

// The fixture level and a rope run hanging from a plank at row 2; the
// demo data, with the probe beside it.
class HintArrows : public testing::TestWithParam<ArrowCase>, protected TestSupport::LevelWorld {
 protected:
  HintArrows() {
    Drawables().Write("arrowprobe.png",
                        TestSupport::EncodePng(4, 4, TestSupport::SolidPixels(4, 4, {255, 255, 255, 255})));
    Drawables().Write("arrowprobe.mesh",
                        "MeshList = { \"Probe\" }\nImageList = { \"arrowprobe.png\" }\n"
                        "Probe = { Image = \"arrowprobe.png\", NumsCell = {1, 1}, MeshSize = {8, 8}, "
                        "SrcRect = {0, 0, 4, 4} }\n");
    LevelFile file = FixtureLevel::File();
    for (int column = 10; column < kFieldColumns; ++column) {
      FixtureLevel::Put(file.mGround, column, kRopeTop, 2);
      FixtureLevel::Put(file.mGround, column, kRopeBottom, 2);
    }
    FixtureLevel::Put(file.mGround, kRopeColumn, kRopeTop, 66);
    for (int row = kRopeTop; row <= kRopeBottom; ++row) FixtureLevel::Put(file.mObjects, kRopeColumn, row, TE_ROPE);
    Build(file, 1, {.characters = false});
  }

  Entity* Get(uint8_t kind) const { return mLevel->mEntityManager->GetByKind(kind); }

  // The corner of the probe's quad in what the body draws; none when the
  // probe was not drawn.
  template <class Body>
  std::vector<Orvik::Vector2> ProbeCorners(AniMeshContainer*& arrow, Body body) {
    arrow->Load(true, "arrowprobe.mesh");
    const unsigned probe = arrow->mImages.at(0)->GetDeviceTexture();
    auto& device = Drawables().Device();
    device.mDraws.clear();
    Drawables().Render().BeginScene(nullptr);
    body();
    Drawables().Render().EndScene();
    std::vector<Orvik::Vector2> corners;
    for (const auto& call : device.mDraws) {
      if (call.mTexture != probe || call.mVertices.empty()) continue;
      Orvik::Vector2 corner(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
      for (const auto& vertex : call.mVertices)
        corner = Orvik::Vector2(std::min(corner.x, vertex.x), std::min(corner.y, vertex.y));
      corners.push_back(corner);
    }
    return corners;
  }
};

TEST_P(HintArrows, StandWhereTheyPoint) {
  const ArrowCase& c = GetParam();
  std::vector<Orvik::Vector2> corners;
  Orvik::Vector2 place;
  switch (c.object) {
    case Object::Building: {
      auto* building = dynamic_cast<EntityBuilding*>(Get(TE_JUICER));
      ASSERT_NE(building, nullptr);
      ASSERT_FALSE(building->HasWorker());
      building->mForSale = 0;
      building->mPanelTab = c.tab;
      building->mClicked = c.clicked;
      corners = ProbeCorners(building->mHintArrow, [&] { building->DrawHintArrow(); });
      break;
    }
    case Object::Garden: {
      auto* garden = dynamic_cast<EntityGarden*>(Get(TE_GARDEN));
      ASSERT_NE(garden, nullptr);
      ASSERT_FALSE(garden->HasGardener());
      garden->mForSale = 0;
      garden->mPanelTab = c.tab;
      garden->mClicked = c.clicked;
      corners = ProbeCorners(garden->mHintArrow, [&] { garden->DrawHintArrow(); });
      break;
    }
    case Object::Well: {
      auto* well = dynamic_cast<EntityWaterwell*>(Get(14));
      ASSERT_NE(well, nullptr);
      // The arrow asks for a bucket while none is ordered.
      well->mOrders.clear();
      well->mClicked = c.clicked;
      place = well->mPos;
      corners = ProbeCorners(well->mHintArrow, [&] { well->DrawHintArrow(); });
      break;
    }
    case Object::Storehouse: {
      auto* house = dynamic_cast<EntityStorehouse*>(Get(TE_STOREHOUSE));
      ASSERT_NE(house, nullptr);
      ASSERT_EQ(house->mMirrored, 0) << "the flag stands right of the house";
      house->mFull = 1;
      place = house->mPos + Orvik::Vector2(107.0f + 25.0f, -146.0f);
      corners = ProbeCorners(house->mHintArrow, [&] { house->Draw(); });
      break;
    }
    case Object::Rope: {
      auto* rope = dynamic_cast<EntityRope*>(Get(1));
      ASSERT_NE(rope, nullptr);
      ASSERT_FALSE(rope->mPoints.empty());
      rope->SetHintArrow(kRopeColumn, kRopeTop);
      ASSERT_EQ(rope->mPoints[0].arrow, 1);
      place = Orvik::Vector2(rope->mPoints[0].x, rope->mPoints[0].y);
      corners = ProbeCorners(rope->mHintArrow, [&] { rope->Draw(); });
      break;
    }
  }
  const Orvik::Vector2 expected = c.fromObject ? place + c.at : c.at;
  ASSERT_EQ(corners.size(), 1u) << "one arrow";
  EXPECT_FLOAT_EQ(corners[0].x, std::trunc(expected.x));
  EXPECT_FLOAT_EQ(corners[0].y, std::trunc(expected.y));
}

// The HUD points are the tips the arrow's list is hung from: the list
// stands (118, 177) up and left of them.
INSTANTIATE_TEST_SUITE_P(Entity, HintArrows,
                         testing::ValuesIn(std::vector<ArrowCase>{
                             {"BuildingPage", Object::Building, 0, 1, false, {270 - 118, 650 - 177}},
                             {"BuildingWorkerPage", Object::Building, 1, 1, false, {240 - 118, 702 - 177}},
                             {"GardenPage", Object::Garden, 0, 1, false, {270 - 118, 650 - 177}},
                             {"GardenGardenerPage", Object::Garden, 1, 1, false, {240 - 118, 702 - 177}},
                             {"WellSelected", Object::Well, 0, 1, false, {240 - 118, 702 - 177}},
                             {"WellNotSelected", Object::Well, 0, -1, true, {-113, -256}},
                             {"StorehouseFull", Object::Storehouse, 0, -1, true, {-118, -177}},
                             {"RopePoint", Object::Rope, 0, -1, true, {-116, -174}},
                         }),
                         [](const auto& info) { return info.param.name; });

}  // namespace
