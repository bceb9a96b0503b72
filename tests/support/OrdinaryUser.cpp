#include "tests/support/OrdinaryUser.h"

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

namespace {
constexpr uid_t kNobody = 65534;
}  // namespace

void OrdinaryUser::OpenUp(const std::filesystem::path& top, const std::filesystem::path& saves, mode_t savesMode) {
  namespace fs = std::filesystem;
  fs::create_directories(saves);
  fs::path folder = top;
  ::chmod(folder.c_str(), 0755);
  for (const fs::path& part : saves.parent_path().lexically_relative(top)) {
    if (part == ".") continue;
    folder /= part;
    ::chmod(folder.c_str(), 0755);
  }
  for (const auto& entry : fs::directory_iterator(saves))
    if (entry.is_regular_file()) ::chmod(entry.path().c_str(), 0666);
  ::chmod(saves.c_str(), savesMode);
}

OrdinaryUser::OrdinaryUser() {
  if (::geteuid() != 0) {
    mBinds = true;
    return;
  }
  ::setfsuid(kNobody);
  ::setfsgid(kNobody);
  mSwitched = true;
  // The call answers with the value before it: asked again, the one now.
  mBinds = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == kNobody;
}

void OrdinaryUser::End() {
  if (!mSwitched) return;
  ::setfsgid(0);
  ::setfsuid(0);
  mSwitched = false;
}

}  // namespace TestSupport
