#pragma once
// File access as a player has it in their own folders, where modes bind.
// Tests may run as root, whom modes do not bind: for as long as this lives,
// the calling thread makes its file checks without the two powers that let
// root pass over modes (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH). It stays
// root and the owner of the test's files, so the owner's bits bind it: a
// folder of mode 0555 takes no file, a file of mode 0 cannot be read, and
// its own folders (a checkout under root's mode-700 home) stay open to it.
// A thread it starts meanwhile (a game's loader or sound thread) starts
// without them too and keeps it so to its end. Without those powers (an
// ordinary user) it does nothing: the modes bind already.
//
//   OrdinaryUser::OpenUp(game.Folder(), saves, 0555);  // a read-only save folder
//   OrdinaryUser user;
//   ASSERT_TRUE(user.Binds());
#include <sys/types.h>

#include <cstdint>
#include <filesystem>

namespace TestSupport {

class OrdinaryUser {
 public:
  // Makes saves when missing and gives it savesMode. Done before the
  // switch, while root may still change any mode; the folders from top
  // down are the test's own and stay open to their owner.
  static void OpenUp(const std::filesystem::path& top, const std::filesystem::path& saves, mode_t savesMode);

  OrdinaryUser();
  ~OrdinaryUser() { End(); }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  // Modes bind on this thread now.
  bool Binds() const { return mBinds; }
  // The powers back on the thread that made this, as when the player has
  // mended the modes; threads started meanwhile keep going without them.
  void End();

 private:
  // The powers this thread had and gave up (a mask of the first 32
  // capabilities), 0 when it had none to give up.
  uint32_t mDropped = 0;
  bool mBinds = false;
};

}  // namespace TestSupport
