#pragma once
// Marks what is drawn while it lives as still: the same from frame to frame
// until the game changes it (a background picture, tiles, ground). Between
// the render system's BeginLayers and EndLayers still draws may be composed
// ahead into the layer cache's picture; elsewhere the mark changes nothing.
#include "engine/render/RenderSystem.h"

namespace Orvik {

class StillLayer {
 public:
  StillLayer() : mRender(RenderSystem::Instance()) {
    if (mRender) ++mRender->mStillDepth;
  }
  ~StillLayer() {
    if (mRender) --mRender->mStillDepth;
  }
  StillLayer(const StillLayer&) = delete;
  StillLayer& operator=(const StillLayer&) = delete;

 private:
  RenderSystem* mRender;
};

}  // namespace Orvik
