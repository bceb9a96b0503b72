#include <memory>

#include "engine/platform/CrashHandler.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/SingleInstance.h"
#include "game/main/GameApplication.h"
#include "game/profile/Profile.h"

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
  // Its status tells whether the saves on the way out kept everything.
  const int code = app->Run(title, profile->mStartWindowed != 0);
  profile.reset();
  app.reset();
  Orvik::Platform::SingleInstance::Release();
  return code;
}
