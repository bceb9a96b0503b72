#include <cstdio>
#include <memory>

#include "engine/platform/CrashHandler.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/SingleInstance.h"
#include "game/main/GameApplication.h"
#include "game/profile/Profile.h"

namespace {
// The exit status of a run whose last saves failed.
constexpr int kUnsavedExit = 2;
}  // namespace

int main(int argc, char** argv) {
  // The assertion report's box runs as this program started again.
  if (int status = 0; Orvik::Platform::MessageBox::ServeBox(argc, argv, status)) return status;
  Orvik::Platform::CrashHandler::Install(GameApplication::kCrashRecord);
  auto app = std::make_unique<GameApplication>();
  app->Configure();
  const std::string title = app->GetTitle();
  // One copy at a time: a second one brings the first to the front.
  if (!Orvik::Platform::SingleInstance::Acquire(GameApplication::kInstanceName)) {
    Orvik::Platform::SingleInstance::SignalOwner(GameApplication::kInstanceName);
    return 0;
  }
  // The current player's window choice, read before the window exists;
  // nothing else of the settings is applied yet.
  auto profile = std::make_unique<Profile>();
  profile->LoadUsers(false);
  profile->LoadSettings(false);
  app->mIcon = "icon.png";
  int code = app->Run(title, profile->mStartWindowed != 0);
  // The saves on the way out are the last word on what is kept: a run that
  // could not write them all does not end as a success.
  if (code == 0 && profile->LastSaveFailed()) {
    std::fprintf(stderr, "verdalia: the players' files could not all be saved; VERDALIA_LOG=1 tells which and why\n");
    code = kUnsavedExit;
  }
  profile.reset();
  app.reset();
  Orvik::Platform::SingleInstance::Release();
  return code;
}
