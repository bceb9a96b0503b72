// Writes a picture of every screen and window of the game, and of every
// campaign level's field under its HUD, into a folder, with the layout
// faults seen on each in faults.txt: a reviewer looks at all of them in a
// minute. `make gallery` runs it.
//
//   screen_gallery <folder> [part count [name...]]
//
// part of count: every count-th level; names: only those screens, a level
// walked when one of its three is named.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/GameDriver.h"
#include "tests/support/GameScreens.h"
#include "tests/support/LayoutWalk.h"
#include "tests/support/ScreenLayout.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [part count]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  const int part = argc >= 4 ? std::atoi(argv[2]) : 0;
  const int count = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 1;
  std::filesystem::create_directories(folder);
  std::ofstream faults(folder / ("faults." + std::to_string(part) + ".txt"));
  int written = 0;
  int failed = 0;
  const TestSupport::ScreenVisitor save = [&](TestSupport::GameDriver& game, const std::string& name) {
    const std::string file = (folder / (name + ".png")).string();
    if (TestSupport::WritePicture(game, file)) {
      ++written;
    } else {
      ++failed;
      std::fprintf(stderr, "could not write %s\n", file.c_str());
    }
    for (const std::string& fault : TestSupport::LayoutFaults(game)) faults << name << ": " << fault << "\n";
    faults.flush();
  };
  const std::set<std::string> only(argv + std::min(argc, 4), argv + argc);
  auto wanted = [&only](const std::string& name) { return only.empty() || only.count(name) > 0; };
  std::vector<std::string> missed;
  if (part == 0) missed = TestSupport::WalkFixedScreens(save, wanted);
  for (int level = 1 + part; level <= TestSupport::kCampaignLevels; level += count) {
    const std::string number = std::to_string(level);
    if (!wanted("MapHint" + number) && !wanted("Task" + number) && !wanted("Level" + number)) continue;
    std::vector<std::string> more = TestSupport::WalkLevel(level, save);
    missed.insert(missed.end(), more.begin(), more.end());
  }
  for (const std::string& name : missed) std::fprintf(stderr, "not reached: %s\n", name.c_str());
  std::printf("%d pictures in %s\n", written, folder.string().c_str());
  return failed == 0 && missed.empty() ? 0 : 1;
}
