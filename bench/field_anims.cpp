// A level file's animated backgrounds handed to the field: 20,000 records
// of twenty names, added at once (one sort after the last) and one by one
// (a sort after each, as the field keeps its list in layer order). Prints
// the main thread's processor time of each.
//
//   build/bench/bench_field_anims [records]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "game/game/GameField.h"

namespace {

std::vector<GameField::AnimBackgroundInfo> Records(int count) {
  std::vector<GameField::AnimBackgroundInfo> records;
  for (int i = 0; i < count; ++i) {
    const int name = i % 20;
    records.push_back({"Anim" + std::to_string(name), static_cast<float>(i % 1024), static_cast<float>(i % 768),
                       0, (i * 7) % 4});
  }
  return records;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
  Orvik::LogManager log;
  Orvik::FileSysManager files(".");
  files.AddSearchPath(MEDIA_DIR);
  auto window = Orvik::Platform::Window::Create("bench anims", 1024, 768);
  if (!window) {
    std::fprintf(stderr, "window: %s\n", Orvik::Platform::Window::LastError().c_str());
    return 1;
  }
  auto render = std::make_unique<Orvik::RenderSystem>(
      std::make_unique<Orvik::Platform::GlGraphicsDevice>(window.get()), window.get(), 1024u, 768u, true);
  Orvik::SpriteManager sprites;
  const std::vector<GameField::AnimBackgroundInfo> records = Records(count);
  double atOnce = 0.0, oneByOne = 0.0;
  {
    GameField field;
    const double start = Bench::ThreadCpuSeconds();
    field.AddAnimBackgrounds(records);
    atOnce = Bench::ThreadCpuSeconds() - start;
  }
  {
    GameField field;
    const double start = Bench::ThreadCpuSeconds();
    for (const GameField::AnimBackgroundInfo& record : records) field.AddAnimBackground(record);
    oneByOne = Bench::ThreadCpuSeconds() - start;
  }
  std::printf("records            %d\n", count);
  std::printf("added at once      %.1f ms (goal: under 100)\n", atOnce * 1e3);
  std::printf("added one by one   %.1f ms\n", oneByOne * 1e3);
  return 0;
}
