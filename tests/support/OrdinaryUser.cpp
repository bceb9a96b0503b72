#include "tests/support/OrdinaryUser.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// Both are among the first 32 capabilities, in the first word of the sets.
constexpr uint32_t kPassOverModes = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// The calling thread's sets (pid 0 is the caller, not the process).
bool GetSets(__user_cap_data_struct (&sets)[2]) {
  __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, sets) == 0;
}

bool SetSets(__user_cap_data_struct (&sets)[2]) {
  __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, sets) == 0;
}

}  // namespace

void OrdinaryUser::OpenUp(const std::filesystem::path&, const std::filesystem::path& saves, mode_t savesMode) {
  std::filesystem::create_directories(saves);
  ::chmod(saves.c_str(), savesMode);
}

OrdinaryUser::OrdinaryUser() {
  __user_cap_data_struct sets[2] = {};
  if (!GetSets(sets)) return;
  mDropped = sets[0].effective & kPassOverModes;
  if (mDropped) {
    // Only the effective set: the permitted one keeps them for End().
    sets[0].effective &= ~kPassOverModes;
    if (!SetSets(sets)) mDropped = 0;
  }
  mBinds = GetSets(sets) && (sets[0].effective & kPassOverModes) == 0;
}

void OrdinaryUser::End() {
  if (!mDropped) return;
  __user_cap_data_struct sets[2] = {};
  if (GetSets(sets)) {
    sets[0].effective |= mDropped & sets[0].permitted;
    SetSets(sets);
  }
  mDropped = 0;
}

}  // namespace TestSupport
