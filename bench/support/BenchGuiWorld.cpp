/*
 * Fills in what default construction leaves open: string table, time step and render target.
 */
#include "bench/support/BenchGuiWorld.h"

#include "engine/render/TextureManager.h"

BenchGuiWorld::BenchGuiWorld(Orvik::RenderSystem& render, float step) {
  mLocale.Load("strings.xml");
  mTimer.mDeltaTime = step;
  mTarget = render.mTextureManager->CreateRenderTexture("RenderTexture");
}
