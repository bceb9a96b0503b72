/*
 * Paints one building from its current fields and leaves its game state alone. Draw chooses
 * between the sale board and the level's art, split at mBackIndex so that a worker can appear
 * between the two parts. DrawFront adds the second part, then the progress panel and the
 * completion effect. ArtOrigin gives the art and the door a common corner, so both move together
 * when the door side changes.
 */
#include "game/entity/BuildingPainter.h"

#include <algorithm>

#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedMesh.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/render/Sprite.h"
#include "game/entity/SaleBoard.h"
#include "game/game/AniMeshContainer.h"

namespace {

constexpr float kArtDxRight = -249.0f;
constexpr float kArtDxLeft = 121.0f;
constexpr float kArtDy = -174.0f;

}  // namespace

// The highlight is settled here once, so a painter serves a single drawing call and is built anew
// for the next.
BuildingPainter::BuildingPainter(EntityBuilding& building)
    : mBuilding(building), mHighlighted(building.mHover == 1 || building.mClicked == 1) {}

Orvik::Vector2 BuildingPainter::ArtOrigin() const {
  const Orvik::Vector2& pos = mBuilding.mPos;
  return Orvik::Vector2(pos.x + (mBuilding.mDoorSide == 1 ? kArtDxLeft : kArtDxRight), pos.y + kArtDy);
}

void BuildingPainter::Draw() {
  EntityBuilding& b = mBuilding;
  if (b.mForSale) {
    DrawBoard();
    return;
  }
  EntityBuilding::BuildingStruct* level = b.CurrentLevel();
  if (!level) return;
  // Picture 0 is the building with an active worker, picture 1 the one without.
  const uint16_t image = b.HasWorker() ? 0 : 1;
  const Orvik::Vector2 at = ArtOrigin();
  const int x = static_cast<int>(at.x);
  const int y = static_cast<int>(at.y);
  // The open door is drawn as a sprite in place of its mesh.
  if (AniMeshContainer::Entity* door = level->mArt->GetEntity(level->mDoorMesh))
    door->mVisible = b.mDoor > 0.0f ? 0 : 1;
  // While the building goes up, its own art replaces both parts of the level's art.
  if (b.mUpArtPlaying && b.mUpArt) {
    b.mUpArt->Draw(image, x, y, mHighlighted);
  } else {
    level->mArt->DrawFirst(image, x, y, level->mBackIndex, mHighlighted);
    // With the worker inside, the front part is left to a separate DrawFront call, which can come
    // after the worker is drawn.
    if (b.mWorkerInside == 0) b.DrawFront();
  }
  DrawDoor(*level);
  if (!b.HasWorker() && b.mTableArt)
    b.mTableArt->Draw(0, static_cast<int>(b.mPos.x - 99.0f), static_cast<int>(b.mPos.y - 70.0f), false);
}

void BuildingPainter::DrawFront() {
  EntityBuilding& b = mBuilding;
  EntityBuilding::BuildingStruct* level = b.CurrentLevel();
  if (!level || b.mForSale) return;
  const Orvik::Vector2 at = ArtOrigin();
  level->mArt->DrawFrom(b.HasWorker() ? 0 : 1, static_cast<int>(at.x), static_cast<int>(at.y), level->mBackIndex,
                        mHighlighted);
  if (b.mFade != 0.0f && b.mBatchLeft != -1) DrawProgress();
  // The last batch closes the panel as it ends: its sparkle outlives it.
  if (b.mCompletedPS) b.mCompletedPS->Draw(Orvik::Vector2());
}

void BuildingPainter::DrawBoard() {
  static const SaleBoard::Layout kLayout{.picture = {60.0f, 20.0f}, .priceBox = {69.0f, 61.0f, 125.0f, 83.0f}};
  EntityBuilding& b = mBuilding;
  if (!b.mBoard || b.mBoard->mFrames.empty()) return;
  // Frames 1 to 11 picture the kinds.
  const EntityBuilding::Kind* kind = b.GetKind();
  const auto last = static_cast<uint16_t>(b.mBoard->mFrames.size() - 1);
  // A picture number past the sheet falls back to its last frame, and an unknown kind shows frame
  // 0.
  const uint16_t picture = std::min<uint16_t>(kind ? kind->boardPicture : 0, last);
  SaleBoard::Draw(b.mBoard, b.mFont, b.mPos + b.mBoardPos, picture, b.mCost.GetValue(0), kLayout, mHighlighted);
}

void BuildingPainter::DrawDoor(EntityBuilding::BuildingStruct& level) {
  const EntityBuilding& b = mBuilding;
  if (!(b.mDoor > 0.0f) || !level.mDoor || level.mDoor->mFrames.empty()) return;
  // From the top-left corner of the door mesh, moved by the level's offsets.
  Orvik::Vector2 at = ArtOrigin();
  if (AniMeshContainer::Entity* door = level.mArt->GetEntity(level.mDoorMesh))
    if (door->mMesh && !door->mMesh->mGrid.empty()) {
      // Takes the smallest x and y over all grid points, so the corner is found whatever order the
      // points are in.
      float left = door->mMesh->mGrid[0].x;
      float top = door->mMesh->mGrid[0].y;
      for (const auto& point : door->mMesh->mGrid) {
        left = std::min(left, point.x);
        top = std::min(top, point.y);
      }
      at = at + Orvik::Vector2(left, top);
    }
  // Entries 0 and 2 are the x offsets for the right and left door, entry 1 the y offset for both.
  // A level whose offsets were not read has an empty list and skips this.
  if (level.mDoorOff.size() == EntityBuilding::kDoorOffsets)
    at = at + Orvik::Vector2(b.mDoorSide == 1 ? level.mDoorOff[2] : level.mDoorOff[0], level.mDoorOff[1]);
  // The door position doubles as frame number: 2.7 shows frame 2, and a value past the sheet stays
  // on the last frame.
  const auto frame =
      static_cast<uint16_t>(std::min<std::size_t>(static_cast<std::size_t>(b.mDoor), level.mDoor->mFrames.size() - 1));
  level.mDoor->DrawFrame(frame, static_cast<int>(at.x), static_cast<int>(at.y));
  if (mHighlighted) {
    // A second pass in additive mode brightens the door. The old mode is put back because the
    // sprite keeps it for later draws.
    const int32_t blend = level.mDoor->mRenderData.mBlendMode;
    level.mDoor->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
    level.mDoor->DrawFrame(frame, static_cast<int>(at.x), static_cast<int>(at.y));
    level.mDoor->mRenderData.mBlendMode = blend;
  }
}

void BuildingPainter::DrawProgress() {
  EntityBuilding& b = mBuilding;
  const Orvik::Vector2& panel = b.mPanelPos;
  // The panel fades in as the building switches into its working state.
  const Orvik::Colour colour(1.0f, 1.0f, 1.0f, b.mFade);
  if (Orvik::Sprite* frame = b.mProgressSprites[0]) {
    frame->SetColour(colour);
    frame->Draw(static_cast<int>(panel.x), static_cast<int>(panel.y));
  }
  if (Orvik::Sprite* filling = b.mProgressSprites[1]) {
    // The filling sinks as the progress counts down.
    Orvik::Rect source = b.mProgressRect;
    // Cutting mProgress pixels off the top and drawing the rest that much lower keeps the bottom
    // edge still. At progress 40 drawing starts at panel y + 71; at 0 the whole picture shows.
    source.top = std::min(source.top + b.mProgress, source.bottom);
    filling->SetSrcRect(source);
    filling->SetColour(colour);
    filling->Draw(static_cast<int>(panel.x + 9.0f), static_cast<int>(panel.y + 31.0f + b.mProgress));
  }
  const EntityBuilding::Kind* kind = b.GetKind();
  Orvik::AnimatedSprite* icons = b.mIconsSprite;
  if (!icons || icons->mFrames.empty() || !kind) return;
  const auto last = static_cast<int>(icons->mFrames.size() - 1);
  icons->SetColour(colour);
  // The icon follows the units left: a Mill with mBatchLeft 2 shows frame 14 + 2 = 16.
  const auto product = static_cast<uint16_t>(std::clamp(kind->progressIconBase + b.mBatchLeft, 0, last));
  icons->DrawFrame(product, static_cast<int>(panel.x + 8.0f), static_cast<int>(panel.y + 7.0f));
  const auto input = static_cast<uint16_t>(std::min<int>(kind->inputIcon, last));
  icons->DrawFrame(input, static_cast<int>(panel.x + 8.0f), static_cast<int>(panel.y + 129.0f));
}
