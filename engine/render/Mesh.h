#pragma once
// A sprite drawn as a grid of quads whose corners can be moved and whose
// texture coordinates can be shifted one by one: rippling water, swaying
// flags and trees, bars that fill cell by cell.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/NullSprite.h"

namespace Orvik {

class Mesh : public NullSprite {
 public:
  // Larger grids are cut to this many vertices per side (a grid's size
  // comes from data, and every cell is a quad drawn each frame).
  static constexpr uint16_t kMaxGridSide = 256;

  // One cell of width x height over the whole image.
  Mesh(const std::string& imageFile, uint16_t width, uint16_t height);
  // The global table `tableName` of a Lua file.
  Mesh(const std::string& scriptFile, const std::string& tableName);
  ~Mesh() override;

  // The colour goes into every grid vertex; `mColour` stays as it was.
  void SetColour(float r, float g, float b, float a) override;
  void SetColour(const Colour& colour) override;

  // "Image", "Pos", "NumsCell", "MeshSize", then the grid, then "SrcRect".
  void LoadData(const LuaObject& table);
  void BuildGrid();
  // Spreads a source rectangle over the grid's texture coordinates.
  void SetGridSrcRect(int left, int top, int right, int bottom);
  // Shifts one vertex's texture coordinates; out of range does nothing.
  void OffsetVertexUV(uint16_t row, uint16_t column, float du, float dv);
  // Draws the cells of the first `columns` columns and `rows` rows, at most
  // the grid's own, offset by (x, y).
  void Draw(int x, int y, uint16_t columns, uint16_t rows);

  // The vertex of (column, row).
  RenderVertex& GridVertex(uint16_t column, uint16_t row) {
    return mGrid[static_cast<std::size_t>(row) * mNumsCellX + column];
  }
  bool HasGrid() const { return mGrid.size() == static_cast<std::size_t>(mNumsCellX) * mNumsCellY; }

  // Row by row from the top; empty until built.
  std::vector<RenderVertex> mGrid;
  uint16_t mNumsCellX = 2;  // vertices per row
  uint16_t mNumsCellY = 2;  // vertices per column
  float mCellWidth = 0.0f;
  float mCellHeight = 0.0f;

 protected:
  // No grid until the derived class has read its table.
  Mesh() = default;
};

}  // namespace Orvik
