/*
 * Keeps the play field's ground and object grids, classifies their cells, finds routes over them
 * and draws the field. Route searches work on passability grids derived from those cells and
 * rebuilt only when a dirty flag is raised. Drawing is split by mDrawPass: pass 0 lays the
 * background tiles and animated backgrounds, pass 1 the ground, climb highlights and wet marks.
 * SetBackground has to come before animated backgrounds are added, because its type picks their
 * script file as well as the tile sheet and the grass codes.
 */
#include "game/game/GameField.h"

#include <algorithm>

#include "engine/log/LogManager.h"
#include "engine/render/AnimatedMesh.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/render/SpriteManager.h"
#include "engine/render/StillLayer.h"
#include "game/game/CellOccupancy.h"
#include "game/records/TypeEntity.h"

namespace {

constexpr int kTileWidth = kCellWidth;
constexpr int kTileHeight = kCellHeight;
// Animated backgrounds are listed 40 above where the field's rows start and
// drawn another 65 higher, so their art can rise above the top row.
constexpr float kAnimStoreLift = 40.0f;
constexpr float kAnimDrawLift = 65.0f;
// Wet ground dries in two seconds.
constexpr float kWetFadeRate = 0.5f;

bool InRange(uint16_t code, uint16_t first, uint16_t last) { return code >= first && code <= last; }

float CellX(int column) { return static_cast<float>(column * kCellWidth); }
// Top edge of a row: row 0 is at 40 and row 25 at 640. There is no range check, and AddBackTile
// relies on that to place a tile at row 26, y 664.
float CellY(int row) { return static_cast<float>(row * kCellHeight + kFieldTop); }

}  // namespace

namespace {
constexpr std::size_t kReservedWetMarks = 64;
}  // namespace

// Two path finders, because each keeps its own passability grid and the two kinds of search judge
// rope points differently.
GameField::GameField()
    : mPathFinder(std::make_unique<PathFinder>()), mAllRopesPathFinder(std::make_unique<PathFinder>()) {
  // Wet marks fade within seconds: a few at a time, laid without allocating.
  mDrawWaterGroundList.reserve(kReservedWetMarks);
}

GameField::~GameField() {
  if (mTiles) {
    // The tile sheet is deleted by the field itself, here and in SetBackground, unlike the
    // animated images, which may be shared between records.
    if (Orvik::SpriteManager* sprites = Orvik::_GetSpriteManager()) sprites->DeleteSprite(mTiles);
  }
  mDrawWaterGroundList.clear();
  // The animated backgrounds' images stay with the sprite manager.
  mAnimBackgrounds.clear();
}

uint8_t GameField::NormaliseBackground(uint8_t type) { return type < kBackgroundTypes ? type : 0; }

// Returns 0 for no floor, otherwise a floor class from 1 to 3. The same code can differ by
// background: 200 is floor 1 on types 1 and 3, but no floor on 0 and 2. Codes 69 to 72 are floor
// here and climbable in ClimbTypeOf, so such a cell counts as both.
int GameField::FloorTypeOf(uint16_t ground, uint8_t backgroundType) {
  // Each picture has its own grass tiles, tested before the shared ones.
  switch (NormaliseBackground(backgroundType)) {
    case 0:
      if (InRange(ground, 180, 184)) return 1;
      break;
    case 2:
      if (InRange(ground, 212, 216)) return 1;
      break;
    default:  // 1 and 3 share their grass
      if (InRange(ground, 196, 200)) return 1;
      break;
  }
  if (InRange(ground, 2, 6)) return 1;
  if (InRange(ground, 34, 38) || InRange(ground, 65, 67) || InRange(ground, 69, 72) || InRange(ground, 145, 147)) {
    return 2;
  }
  if (ground == 97 || ground == 98) return 3;
  return 0;
}

uint8_t GameField::ClimbTypeOf(uint16_t ground) {
  switch (ground) {
    case 40: case 56: case 72: case 88: case 104: case 120:
      return 1;  // rope
    case 71: case 87: case 103: case 119: case 147:
      return 2;  // rope ladder
    case 70: case 86: case 102: case 118: case 146:
      return 3;  // wooden ladder
    case 69: case 85: case 101: case 145: case 161:
      return 4;  // teleport
    default:
      return 0;
  }
}

// Climbable codes without a case, such as 104, come back unchanged. DrawClimbHighlight then adds
// the tile's own picture over itself, which still brightens it.
uint16_t GameField::HighlightTile(uint16_t ground) {
  switch (ground) {
    case 69: return 133;
    case 70: return 134;
    case 71: return 135;
    case 72: return 136;
    case 85: return 149;
    case 86: return 150;
    case 87: return 151;
    case 88: return 152;
    case 145: return 193;
    case 146: return 166;
    case 147: return 167;
    case 161: return 209;
    default: return ground;
  }
}

void GameField::Start() { mHighlight = {IJ{-1, -1}, IJ{-1, -1}}; }

// Cells outside the field read as 0, so callers may probe neighbours at the edge without checking
// first.
uint16_t GameField::GetObjectCode(int column, int row) const {
  return IsInField(column, row) ? mObjects[CellIndex(column, row)] : 0;
}

uint16_t GameField::GetGroundTile(int column, int row) const {
  return IsInField(column, row) ? mGround[CellIndex(column, row)] : 0;
}

// Writes the tile only. It raises neither mPathDirty nor mAllRopesDirty, so a caller whose change
// affects floors or climbs must raise both for later routes to follow it.
void GameField::SetGroundTile(int column, int row, uint16_t code) {
  if (IsInField(column, row)) mGround[CellIndex(column, row)] = code;
}

int GameField::GetFloorType(int column, int row) const {
  return IsInField(column, row) ? FloorTypeOf(mGround[CellIndex(column, row)], mBackgroundType) : 0;
}

uint8_t GameField::GetClimbType(int column, int row) const {
  return IsInField(column, row) ? ClimbTypeOf(mGround[CellIndex(column, row)]) : 0;
}

// Looks at the object code alone. It does not ask whether the cell has a floor or whether someone
// stands there; FindFreeCellInRow adds the second test.
bool GameField::IsStandCell(int column, int row) const {
  const uint16_t code = GetObjectCode(column, row);
  return code != TE_SHOP && code != TE_STOREHOUSE;
}

// Searches outwards from the given cell, nearest first. From column 5 the order is 5, 6, 4, 7, 3
// and so on; from column 15 the first cell tried is 14. The start column must lie in the field,
// because the left side is checked only against 0. On failure the cell is left unchanged.
bool GameField::FindFreeCellInRow(IJ& cell, Pers* self) const {
  const auto free = [&](int column) {
    return IsStandCell(column, cell.j) && !(mOccupancy && mOccupancy->IsCellOccupied(column, cell.j, self));
  };
  // Right first, never into the last column; the cell itself is tried on
  // the right only.
  for (int d = 0; d <= kFieldRows; ++d) {
    const int right = cell.i + d;
    if (right < kFieldColumns - 1 && free(right)) {
      cell.i = right;
      return true;
    }
    const int left = cell.i - d;
    if (d > 0 && left >= 0 && free(left)) {
      cell.i = left;
      return true;
    }
  }
  return false;
}

void GameField::RebuildPathGrid() {
  for (int column = 0; column < kFieldColumns; ++column) {
    for (int row = 0; row < kFieldRows; ++row) {
      const uint16_t object = mObjects[CellIndex(column, row)];
      bool passable = true;
      // A cell with a floor is passable whatever object it holds. Without one, it needs an object,
      // and a rope point also needs a climbable ground tile.
      if (GetFloorType(column, row) == 0) {
        // A rope point carries no one until a climbable is built on it.
        if (object == 0) passable = false;
        else if (object == TE_ROPE) passable = GetClimbType(column, row) != 0;
      }
      mPathFinder->mGrid[CellIndex(column, row)] = passable ? 1 : 0;
    }
  }
}

// Treats rope points as if all were built: any object makes a cell passable. The result differs
// from RebuildPathGrid only at rope points with neither floor nor climb.
void GameField::RebuildAllRopesGrid() {
  for (int column = 0; column < kFieldColumns; ++column) {
    for (int row = 0; row < kFieldRows; ++row) {
      const bool passable = GetFloorType(column, row) != 0 || mObjects[CellIndex(column, row)] != 0;
      mAllRopesPathFinder->mGrid[CellIndex(column, row)] = passable ? 1 : 0;
    }
  }
}

// An empty path means no route or an end outside the field. The path is cleared before the ends
// are read, so neither reference may point into that same vector.
void GameField::FindPath(std::vector<IJ>& path, const IJ& from, const IJ& to) {
  path.clear();
  if (mPathDirty) {
    RebuildPathGrid();
    mPathDirty = 0;
  }
  if (!IsInField(from) || !IsInField(to)) return;
  mPathFinder->mStart = from;
  mPathFinder->mGoal = to;
  if (mPathFinder->FindPath()) path = mPathFinder->mResult;
}

void GameField::FindPathAllRopes(std::vector<IJ>& path, const IJ& from, const IJ& to) {
  path.clear();
  // This flag is separate from mPathDirty. Each search clears just its own, so a change to the
  // grids has to raise both.
  if (mAllRopesDirty) {
    Orvik::LogManager::LogAlways("ffff");
    RebuildAllRopesGrid();
    mAllRopesDirty = 0;
  }
  if (!IsInField(from) || !IsInField(to)) return;
  mAllRopesPathFinder->mStart = from;
  mAllRopesPathFinder->mGoal = to;
  if (mAllRopesPathFinder->FindPath()) path = mAllRopesPathFinder->mResult;
}

// Marks are not merged: watering a cell twice lays two, which fade separately and are drawn over
// each other.
void GameField::AddWaterGround(int column, int row) {
  mDrawWaterGroundList.push_back(WetMark{CellX(column), CellY(row), 1.0f});
}

void GameField::DrawTile(uint16_t tile, float x, float y) {
  // Code 0 means no tile. Codes count from 1 and sheet frames from 0, so tile 100 is frame 99.
  if (!mTiles || tile == 0) return;
  // A sheet without frames draws nothing.
  mTiles->DrawFrame(static_cast<uint16_t>(tile - 1), static_cast<int>(x), static_cast<int>(y));
}

void GameField::DrawFrontTiles(int column, int row) {
  if (!mTiles) return;
  // Sets colour and blend mode itself, since the shared sheet keeps whatever state its last user
  // left.
  mTiles->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
  mTiles->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
  DrawTile(kTileBedFront, CellX(column), CellY(row));
  DrawTile(kTileBedFrontBelow, CellX(column), CellY(row + 1));
}

void GameField::SetBackground(uint8_t type) {
  mBackgroundType = NormaliseBackground(type);
  if (mTiles) {
    // The old sheet must go before mTiles is overwritten below, as that pointer is the field's
    // only hold on it.
    if (Orvik::SpriteManager* sprites = Orvik::_GetSpriteManager()) sprites->DeleteSprite(mTiles);
  }
  mTiles = Orvik::_GetSpriteManager()->CreateAnimatedSprite("obj" + std::to_string(mBackgroundType + 1) + ".jpg");
  if (!mTiles) return;
  // A missing sheet keeps a 1 x 1 size and so gets no frames.
  const uint16_t columns = static_cast<uint16_t>(mTiles->mTextureWidth / kTileWidth);
  const uint16_t rows = static_cast<uint16_t>(mTiles->mTextureHeight / kTileHeight);
  // Cells stay 64 x 24 on a sheet whose size is no exact multiple.
  const Orvik::Rect& sheet = mTiles->mSrcRect;
  const Orvik::Rect area(sheet.left, sheet.top, sheet.left + static_cast<float>(columns * kTileWidth),
                         sheet.top + static_cast<float>(rows * kTileHeight));
  // A 1024 x 400 sheet gives 16 columns and 16 rows, 256 frames over an area of 1024 x 384. The
  // last 16 pixels stay unused, where dividing the full height would make cells 25 high.
  mTiles->SetFrameGrid(columns, rows, static_cast<uint16_t>(columns * rows), area);
}

void GameField::AddBackTile(int layer, int column, int row, uint16_t tile) {
  if (layer < 0 || layer >= kBackLayers || tile == 0) return;
  // The layers are created with the first tile, so a field without background tiles keeps the list
  // empty and DrawBackPass has to check its size.
  if (mBackFields.empty()) mBackFields.resize(kBackLayers);
  mBackFields[layer].push_back(SBackField{CellX(column), CellY(row), tile});
  // The bottom row is laid twice, so the picture shows no gap below it.
  if (row == kFieldRows - 1) mBackFields[layer].push_back(SBackField{CellX(column), CellY(kFieldRows), tile});
}

void GameField::AddAnimBackground(const AnimBackgroundInfo& info) {
  AppendAnimBackground(info);
  SortAnimBackgrounds();
}

void GameField::AddAnimBackgrounds(const std::vector<AnimBackgroundInfo>& infos) {
  for (const AnimBackgroundInfo& info : infos) AppendAnimBackground(info);
  SortAnimBackgrounds();
}

void GameField::SortAnimBackgrounds() {
  // The sort must be stable: records of one layer keep the order they were added in, which is the
  // order they are drawn over each other.
  std::stable_sort(mAnimBackgrounds.begin(), mAnimBackgrounds.end(),
                   [](const AnimBackground& a, const AnimBackground& b) { return a.layer < b.layer; });
  // Sorting moved the first records of their names.
  mFirstAnimOfName.clear();
  // emplace ignores a name already present, so the lowest index wins and stays the name's first
  // record.
  for (std::size_t i = 0; i < mAnimBackgrounds.size(); ++i) mFirstAnimOfName.emplace(mAnimBackgrounds[i].name, i);
}

void GameField::AppendAnimBackground(const AnimBackgroundInfo& info) {
  // A layer outside the four drawn ones would never show, and a negative one
  // would sort first and stop the draw cursor before every other record.
  if (info.layer < 0 || info.layer >= kAnimLayers) {
    Orvik::LogManager::LogAlways("Animated background %s: layer %d is not 0..3, left out", info.name.c_str(),
                                 static_cast<int>(info.layer));
    return;
  }
  AnimBackground record;
  record.x = info.x;
  record.y = info.y - kAnimStoreLift;
  record.name = info.name;
  const auto first = mFirstAnimOfName.find(info.name);
  if (first != mFirstAnimOfName.end()) {
    // Points into the vector, so it holds only until the push_back below; the shared values are
    // copied out before that.
    const AnimBackground* same = &mAnimBackgrounds[first->second];
    record.meshFlag = same->meshFlag;
    // The first record's layer wins over the one listed here. A name first added on layer 1 and
    // listed again on layer 3 is drawn on layer 1 both times.
    record.layer = same->layer;
    record.sprite = same->sprite;
    record.mesh = same->mesh;
  } else {
    record.meshFlag = info.meshFlag;
    record.layer = info.layer;
    // Background type 2 reads animbk3.lua. If creation gives null, the record is still kept;
    // Update and drawing skip it, and later records of that name share the null without another
    // attempt.
    const std::string file = "animbk" + std::to_string(mBackgroundType + 1) + ".lua";
    if (info.meshFlag != 0) {
      record.mesh = Orvik::_GetSpriteManager()->CreateAnimatedMeshFromScript(file, info.name);
      if (record.mesh) record.mesh->mLoop = 1;
    } else {
      record.sprite = Orvik::_GetSpriteManager()->CreateAnimatedSpriteFromScript(file, info.name);
    }
  }
  // Runs before the push_back, while the size still equals the new record's index and its name has
  // not been moved away.
  if (first == mFirstAnimOfName.end()) mFirstAnimOfName.emplace(record.name, mAnimBackgrounds.size());
  mAnimBackgrounds.push_back(std::move(record));
}

bool GameField::Update(Real eltime) {
  // A shared image advances once per record that shows it.
  for (AnimBackground& record : mAnimBackgrounds) {
    if (record.meshFlag != 0) {
      if (record.mesh) record.mesh->Update(eltime);
    } else if (record.sprite) {
      record.sprite->Update(eltime);
    }
  }
  for (auto mark = mDrawWaterGroundList.begin(); mark != mDrawWaterGroundList.end();) {
    // A mark that reaches 0 stays for one more update before it is erased. With steps of 0.5
    // seconds alpha goes 0.75, 0.5, 0.25, 0, and the fifth update removes it.
    if (mark->alpha <= 0.0f) {
      Orvik::LogManager::LogAlways(" i=mDrawWaterGroundList.erase(i); ");
      mark = mDrawWaterGroundList.erase(mark);
      continue;
    }
    mark->alpha = std::max(0.0f, mark->alpha - kWetFadeRate * eltime);
    ++mark;
  }
  return true;
}

void GameField::Draw() {
  if (mDrawPass == 0) DrawBackPass();
  else if (mDrawPass == 1) DrawGroundPass();
}

// Continues from where the previous call stopped. It relies on the records being sorted by layer
// and on calls in rising order after mAnimCursor is reset; a layer passed over with records left
// in it would block all later ones.
void GameField::DrawAnimBackgrounds(int32_t layer) {
  while (mAnimCursor < mAnimBackgrounds.size() && mAnimBackgrounds[mAnimCursor].layer == layer) {
    const AnimBackground& record = mAnimBackgrounds[mAnimCursor];
    // Both lifts are now applied: a record listed at y 200 was stored at 160 and is drawn at 95.
    const float y = record.y - kAnimDrawLift;
    if (record.meshFlag != 0) {
      if (record.mesh) {
        record.mesh->Draw(static_cast<int>(record.x), static_cast<int>(y), record.mesh->mNumsCellX,
                          record.mesh->mNumsCellY);
      }
    } else if (record.sprite) {
      record.sprite->DrawExAt(Orvik::Vector2{record.x, y});
    }
    ++mAnimCursor;
  }
}

void GameField::DrawBackPass() {
  if (mTiles) mTiles->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
  mAnimCursor = 0;
  for (int layer = 0; layer < kBackLayers; ++layer) {
    if (static_cast<std::size_t>(layer) < mBackFields.size()) {
      // Lives only for the tile loop, so it ends before the moving pictures of the same layer are
      // drawn.
      Orvik::StillLayer still;
      for (const SBackField& tile : mBackFields[layer]) DrawTile(tile.tile, tile.x, tile.y);
    }
    // Called even when the layer has no tiles, so that the cursor still moves past its records.
    DrawAnimBackgrounds(layer);
  }
  // The last animated layer has no tile layer of its own and comes on top of the other three.
  DrawAnimBackgrounds(kAnimLayers - 1);
}

void GameField::DrawGroundPass() {
  if (!mTiles) return;
  {
    Orvik::StillLayer still;
    for (int column = 0; column < kFieldColumns; ++column) {
      for (int row = 0; row < kFieldRows; ++row) {
        const uint16_t tile = mGround[CellIndex(column, row)];
        if (tile != 0) DrawTile(tile, CellX(column), CellY(row));
      }
    }
  }
  DrawClimbHighlight(mHighlight[0]);
  DrawClimbHighlight(mHighlight[1]);
  for (const WetMark& mark : mDrawWaterGroundList) {
    mTiles->SetColour(1.0f, 1.0f, 1.0f, mark.alpha);
    DrawTile(kTileWetMark, mark.x, mark.y);
  }
  // Back to full opacity, or the next user of the shared sheet would draw with the last mark's
  // alpha.
  mTiles->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
}

// Lights a climb from the slot's cell downwards and stops at the first row without one. A rope on
// rows 3 to 6 with the slot at row 3 gets four tiles. Column -1 marks an unused slot.
void GameField::DrawClimbHighlight(const IJ& slot) {
  if (slot.i == -1 || !mTiles) return;
  mTiles->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
  for (int row = slot.j; row < kFieldRows && GetClimbType(slot.i, row) != 0; ++row) {
    DrawTile(HighlightTile(GetGroundTile(slot.i, row)), CellX(slot.i), CellY(row));
  }
  // Alpha blending is put back because the wet marks drawn next do not set a mode themselves.
  mTiles->mRenderData.mBlendMode = Orvik::RenderData::kBlendAlpha;
}
