// One level frame on the third background with every field layer full: the
// background (river, pond, sky, picture, wheel, birds, animals), three tile
// layers of 416 tiles, eight animated backgrounds over the four layers, a
// full ground layer with a glowing ladder and wet marks. Prints the device
// draw calls per frame and the main thread's processor time per frame,
// drawn headless into a render texture.
//
//   build/bench/bench_field_frame [frames]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "bench/support/BenchMeasure.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "engine/render/TextureManager.h"
#include "game/game/Background.h"
#include "game/game/GameField.h"

namespace {

using Orvik::Platform::GraphicsDevice;

// Counts the draws that reach the device and hands everything on.
class CountingDevice : public GraphicsDevice {
 public:
  // Takes over the real device, so destroying the wrapper destroys it too. A caller that wants to
  // read the count must keep a raw pointer of its own before giving the wrapper away.
  explicit CountingDevice(std::unique_ptr<GraphicsDevice> inner) : mInner(std::move(inner)) {}
  bool IsReady() const override { return mInner->IsReady(); }
  unsigned CreateTexture(int w, int h, const uint8_t* rgba) override { return mInner->CreateTexture(w, h, rgba); }
  unsigned CreateRenderTarget(int w, int h) override { return mInner->CreateRenderTarget(w, h); }
  void DestroyTexture(unsigned t) override { mInner->DestroyTexture(t); }
  int GetMaxTextureSize() const override { return mInner->GetMaxTextureSize(); }
  void SetFixedStates() override { mInner->SetFixedStates(); }
  void SetTexture(unsigned t) override { mInner->SetTexture(t); }
  void SetBlend(Blend b) override { mInner->SetBlend(b); }
  void SetFilter(Filter f) override { mInner->SetFilter(f); }
  void SetAddress(Address a) override { mInner->SetAddress(a); }
  bool SetRenderTarget(unsigned t) override { return mInner->SetRenderTarget(t); }
  void SetProjection(const float m[16]) override { mInner->SetProjection(m); }
  void Clear(uint32_t argb) override { mInner->Clear(argb); }
  // Counts one per call, whatever the number n, so quads batched into a single call add 1. Lines
  // add to the same counter.
  void DrawQuads(const Orvik::RenderVertex* v, unsigned n) override {
    ++mDraws;
    mInner->DrawQuads(v, n);
  }
  void DrawLines(const Orvik::RenderVertex* v, unsigned n) override {
    ++mDraws;
    mInner->DrawLines(v, n);
  }
  bool ReadPixels(unsigned t, int x, int y, int w, int h, std::vector<uint8_t>& rgba) override {
    return mInner->ReadPixels(t, x, y, w, h, rgba);
  }
  std::string GetVendor() const override { return mInner->GetVendor(); }
  std::string GetRenderer() const override { return mInner->GetRenderer(); }
  std::string GetVersion() const override { return mInner->GetVersion(); }

  // Only ever grows here. Whoever measures sets it to zero at the start of the span.
  unsigned mDraws = 0;

 private:
  std::unique_ptr<GraphicsDevice> mInner;
};

// Fills each layer through the field's own calls. The ground steps depend on order, since later
// tiles replace earlier ones in the same cell.
void FillField(GameField& field) {
  field.SetBackground(2);
  for (int layer = 0; layer < GameField::kBackLayers; ++layer) {
    for (int column = 0; column < kFieldColumns; ++column) {
      for (int row = 0; row < kFieldRows; ++row) {
        // Tile numbers stay within 1 to 60 and change from cell to cell: layer 1, column 2, row 5
        // gives 1 + (14 + 15 + 1) % 60 = 31.
        field.AddBackTile(layer, column, row, static_cast<uint16_t>(1 + (column * 7 + row * 3 + layer) % 60));
      }
    }
  }
  for (int layer = 0; layer < GameField::kAnimLayers; ++layer) {
    // Each layer's pair is shifted so that the copies don't coincide: on layer 2 this one lands at
    // 500, 380.
    field.AddAnimBackground({"Flag", 100.0f + 200 * layer, 300.0f + 40 * layer, 0, layer});
    field.AddAnimBackground({"Reeds", 200.0f + 200 * layer, 500.0f, 1, layer});
  }
  for (int column = 0; column < kFieldColumns; ++column) {
    for (int row = 0; row < kFieldRows; ++row) {
      // Rows 5, 11 and so on get tile 2, all others 35.
      field.SetGroundTile(column, row, row % 6 == 5 ? 2 : 35);
    }
  }
  // Must follow the fill above, which would overwrite it. The ladder takes rows 6 to 10 of column
  // 7, between the tile 2 rows 5 and 11, and the highlight names its top cell.
  for (int row = 6; row < 11; ++row) field.SetGroundTile(7, row, 86);
  field.mHighlight[0] = {7, 6};
  for (int column = 0; column < 6; ++column) field.AddWaterGround(column, 11);
}

}  // namespace

int main(int argc, char** argv) {
  // Text that isn't a number reads as 0 and is raised to 1, which also keeps the divisions by
  // frames below valid.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  Orvik::LogManager log;
  Orvik::FileSysManager files(".");
  files.AddSearchPath(MEDIA_DIR);
  auto window = Orvik::Platform::Window::Create("bench field", 1024, 768);
  if (!window) {
    std::fprintf(stderr, "window: %s\n", Orvik::Platform::Window::LastError().c_str());
    return 1;
  }
  auto counting = std::make_unique<CountingDevice>(std::make_unique<Orvik::Platform::GlGraphicsDevice>(window.get()));
  // Taken before the move, which leaves counting empty. The pointer is good only while the render
  // system keeps the device alive.
  CountingDevice* device = counting.get();
  auto render = std::make_unique<Orvik::RenderSystem>(std::move(counting), window.get(), 1024u, 768u, true);
  if (!render->IsUsable()) {
    std::fprintf(stderr, "no OpenGL device\n");
    return 1;
  }
  {
    // Everything in this block is destroyed before the render system, the window and the file
    // manager declared outside it.
    Orvik::SpriteManager sprites;
    Orvik::Texture* target = render->mTextureManager->CreateRenderTexture("RenderTexture");
    // The same number that FillField gives the field, so both show one background.
    std::unique_ptr<Background> background = Background::Create(2);
    background->Load();
    GameField field;
    FillField(field);

    const float dt = 1.0f / 60.0f;
    std::vector<uint8_t> pixel;
    // The field is drawn twice, once per pass, over the background, so both passes enter the draw
    // count. The read-back is part of the frame and its main-thread time is measured too.
    auto frame = [&] {
      background->Update(dt);
      field.Update(dt);
      render->BeginFrame();
      render->BeginScene(target);
      background->Draw();
      field.mDrawPass = 0;
      field.Draw();
      field.mDrawPass = 1;
      field.Draw();
      render->EndScene();
      device->ReadPixels(target->GetDeviceTexture(), 0, 0, 1, 1, pixel);  // a finished picture
    };
    for (int i = 0; i < 10; ++i) frame();
    // Drops the draws of the ten warm-up frames, so that the count and the clock cover the same
    // frames.
    device->mDraws = 0;
    const double cpuStart = Bench::ThreadCpuSeconds();
    for (int i = 0; i < frames; ++i) frame();
    const double cpu = Bench::ThreadCpuSeconds() - cpuStart;
    std::printf("frames                 %d\n", frames);
    // For example, 21,000 draws over 600 frames print as 35.0. The goal is only printed: the exit
    // code is 0 whatever the result.
    std::printf("draw calls per frame   %.1f (goal: at most 40)\n", static_cast<double>(device->mDraws) / frames);
    std::printf("main-thread CPU        %.3f ms per frame\n", cpu / frames * 1e3);
  }
  return 0;
}
