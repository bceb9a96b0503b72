#pragma once
// File access as a player has it, where modes bind. Tests may run as root,
// whom modes do not bind: for as long as this lives, the calling thread
// (and every thread it starts meanwhile) makes its file checks as the
// ordinary user "nobody" (setfsuid), with nothing of root's. Not root,
// the modes bind already and it does nothing.
//
//   OrdinaryUser::OpenUp(game.Folder(), saves, 0555);  // a read-only save folder
//   OrdinaryUser user;
//   ASSERT_TRUE(user.Binds());
#include <filesystem>
#include <sys/types.h>

namespace TestSupport {

class OrdinaryUser {
 public:
  // Lets that user through every folder from top down to saves (made when
  // missing) and read and write the files in saves; saves itself gets
  // savesMode. Done before the switch, while root may still change modes.
  static void OpenUp(const std::filesystem::path& top, const std::filesystem::path& saves, mode_t savesMode);

  OrdinaryUser();
  ~OrdinaryUser() { End(); }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  // Modes bind on this thread now.
  bool Binds() const { return mBinds; }
  // Root's checks again on this thread, as when the player has mended
  // the modes; threads started meanwhile keep the user's.
  void End();

 private:
  bool mSwitched = false;
  bool mBinds = false;
};

}  // namespace TestSupport
