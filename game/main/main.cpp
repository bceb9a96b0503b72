#include <memory>

#include "game/main/GameApplication.h"
#include "game/profile/Profile.h"

int main() {
  auto app = std::make_unique<GameApplication>();
  app->Configure();
  // The current player's window choice, read before the window exists;
  // nothing else of the settings is applied yet.
  auto profile = std::make_unique<Profile>();
  profile->LoadUsers(false);
  profile->LoadSettings(false);
  const int code = app->Run(app->GetTitle(), profile->mStartWindowed != 0);
  profile.reset();
  return code;
}
