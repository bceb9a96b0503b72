/*
 * Keeps a grid of vertices in the sprite's own space and draws it cell by cell through the single
 * quad inherited from NullSprite. Loading fixes the image, the vertex counts and the cell size,
 * after which BuildGrid lays out positions, white colour and texture coordinates. Later calls
 * change the grid's coordinates or colours in place. Texture and blend mode come from the quad,
 * while position, colour and coordinates come from the grid. Most methods first check that the
 * grid's size matches the vertex counts and otherwise do nothing.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/log/LogManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaStackGuard.h"

namespace Orvik {

namespace {
constexpr uint16_t kMinGridSide = 2;

// Two vertices are the least that make a cell, and the cell sizes divide by the count less one.
// The negated comparison also sends NaN to 2. Fractions are dropped: 2.9 gives 2, and 300 gives
// 256.
uint16_t GridSide(float value) {
  if (!(value >= kMinGridSide)) return kMinGridSide;
  if (value > Mesh::kMaxGridSide) return Mesh::kMaxGridSide;
  return static_cast<uint16_t>(value);
}
}  // namespace

Mesh::Mesh(const std::string& imageFile, uint16_t width, uint16_t height) {
  LoadImage(imageFile);
  // The counts still have their default of 2 here, so the divisor is 1 and the one cell gets the
  // full width and height.
  mCellWidth = static_cast<float>(width / (mNumsCellX - 1));
  mCellHeight = static_cast<float>(height / (mNumsCellY - 1));
  BuildGrid();
}

Mesh::Mesh(const std::string& scriptFile, const std::string& tableName) {
  ReadScriptTable(scriptFile, tableName, [this](const LuaObject& table) { LoadData(table); });
}

Mesh::~Mesh() = default;

// The order matters: the image sets the source rectangle that the cell size falls back on, and
// "SrcRect" comes last because BuildGrid writes all texture coordinates anew. The colour, blend
// and mirror keys of NullSprite::LoadData are not read here.
void Mesh::LoadData(const LuaObject& table) {
  LuaStackGuard guard(table.GetState());

  std::string image;
  if (table.ReadString("Image", image)) LoadImage(image);
  table.ReadVector2("Pos", mPos);

  mNumsCellX = kMinGridSide;
  mNumsCellY = kMinGridSide;
  const LuaObject cells = table.GetField("NumsCell");
  if (cells.IsTable()) {
    float x = 0.0f;
    float y = 0.0f;
    cells.GetFloat2(x, y);
    mNumsCellX = GridSide(x);
    mNumsCellY = GridSide(y);
    if (x > kMaxGridSide || y > kMaxGridSide) {
      LogManager::LogAlways("Mesh grid %.0f x %.0f cut to %i x %i", x, y, mNumsCellX, mNumsCellY);
    }
  }

  Vector2 size;
  if (table.ReadVector2("MeshSize", size)) {
    mCellWidth = size.x / mNumsCellX;
    mCellHeight = size.y / mNumsCellY;
  } else {
    // Without a size the grid spans the source rectangle.
    mCellWidth = mSrcRect.Width() / (mNumsCellX - 1);
    mCellHeight = mSrcRect.Height() / (mNumsCellY - 1);
  }

  BuildGrid();

  Rect rect;
  if (ReadPixelRect(table, "SrcRect", rect)) {
    SetGridSrcRect(static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
                   static_cast<int>(rect.bottom));
  }
}

void Mesh::BuildGrid() {
  // The counts are public fields and may have been set without passing LoadData, so they are
  // limited again before the grid is sized from them.
  const uint16_t columns = GridSide(mNumsCellX);
  const uint16_t rows = GridSide(mNumsCellY);
  if (columns != mNumsCellX || rows != mNumsCellY) {
    LogManager::LogAlways("Mesh grid %i x %i cut to %i x %i", mNumsCellX, mNumsCellY, columns, rows);
  }
  mNumsCellX = columns;
  mNumsCellY = rows;
  // Every vertex starts over, so earlier colours and texture shifts are lost and have to be
  // applied again after a rebuild.
  mGrid.assign(static_cast<std::size_t>(columns) * rows, RenderVertex{});

  float width = mSrcRect.Width();
  float height = mSrcRect.Height();
  // An empty source rectangle, as when no image was loaded, would otherwise divide by zero. For a
  // whole image 64 wide and three columns 32 apart, u runs 0, 0.5, 1.
  if (width == 0.0f) width = 1.0f;
  if (height == 0.0f) height = 1.0f;
  for (uint16_t row = 0; row < rows; ++row) {
    for (uint16_t column = 0; column < columns; ++column) {
      RenderVertex& v = GridVertex(column, row);
      v.x = column * mCellWidth;
      v.y = row * mCellHeight;
      v.z = 0.5f;
      v.diffuse = 0xFFFFFFFFu;
      v.u = (column * mCellWidth + mSrcRect.left) / width;
      v.v = (row * mCellHeight + mSrcRect.top) / height;
    }
  }
}

void Mesh::SetGridSrcRect(int left, int top, int right, int bottom) {
  if (!HasGrid()) return;
  mSrcRect = Rect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                  static_cast<float>(bottom));
  // In floating point: the difference of two ints need not fit one.
  const float stepU = static_cast<float>(static_cast<double>(right) - left) / (mNumsCellX - 1);
  const float stepV = static_cast<float>(static_cast<double>(bottom) - top) / (mNumsCellY - 1);
  for (uint16_t row = 0; row < mNumsCellY; ++row) {
    for (uint16_t column = 0; column < mNumsCellX; ++column) {
      RenderVertex& v = GridVertex(column, row);
      // With a texture 128 wide, a rectangle from 32 to 96 and three columns, stepU is 32 and u
      // runs 0.25, 0.5, 0.75. The mirror flags play no part, and shifts made by OffsetVertexUV are
      // overwritten.
      v.u = (static_cast<float>(left) + stepU * column) / mTextureWidth;
      v.v = (stepV * row + static_cast<float>(top)) / mTextureHeight;
    }
  }
}

void Mesh::OffsetVertexUV(uint16_t row, uint16_t column, float du, float dv) {
  if (!HasGrid() || row >= mNumsCellY || column >= mNumsCellX) return;
  // GridVertex takes the column first, the reverse of this method's own parameters.
  RenderVertex& v = GridVertex(column, row);
  v.u += du;
  v.v += dv;
}

void Mesh::SetColour(float r, float g, float b, float a) { SetColour(Colour(r, g, b, a)); }

void Mesh::SetColour(const Colour& colour) {
  const uint32_t argb = colour.ToARGB();
  for (RenderVertex& v : mGrid) v.diffuse = argb;
}

void Mesh::Draw(int x, int y, uint16_t columns, uint16_t rows) {
  if (!HasGrid()) return;
  RenderSystem* render = _GetRenderSystem();
  if (!render) return;
  // A side of n vertices has n - 1 cells. The cut also keeps the column + 1 and row + 1 lookups
  // below inside the grid.
  columns = std::min<uint16_t>(columns, mNumsCellX - 1);
  rows = std::min<uint16_t>(rows, mNumsCellY - 1);
  const float dx = static_cast<float>(x);
  const float dy = static_cast<float>(y);
  RenderVertex* quad = mRenderData.mVertexData;
  for (uint16_t row = 0; row < rows; ++row) {
    for (uint16_t column = 0; column < columns; ++column) {
      // The corners go round the cell, not row by row. They are copies, so adding the offset
      // leaves the grid in its own space and repeated draws do not drift.
      quad[0] = GridVertex(column, row);
      quad[1] = GridVertex(column + 1, row);
      quad[2] = GridVertex(column + 1, row + 1);
      quad[3] = GridVertex(column, row + 1);
      for (int k = 0; k < 4; ++k) {
        quad[k].x += dx;
        quad[k].y += dy;
      }
      render->Draw(&mRenderData);
    }
  }
}

}  // namespace Orvik
