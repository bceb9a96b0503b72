#include "tests/support/LifeSign.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/PresentWatch.h"

namespace TestSupport {

namespace {

constexpr const char* kName = "verdalia-life-sign";
constexpr std::size_t kSize = 4096;

// The program's block, once claimed.
std::atomic<std::atomic<uint64_t>*> gClaimed{nullptr};

std::atomic<uint64_t>* Map(int fd) {
  void* memory = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return memory == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(memory);
}

}  // namespace

LifeSign::LifeSign() {
  mFd = memfd_create(kName, MFD_CLOEXEC);
  if (mFd < 0) return;
  if (ftruncate(mFd, kSize) == 0) mCount = Map(mFd);
}

LifeSign::~LifeSign() {
  if (mCount) munmap(mCount, kSize);
  if (mFd >= 0) close(mFd);
}

std::string LifeSign::Environment() const { return std::string(kVariable) + "=" + std::to_string(mFd); }

void LifeSign::Claim() {
  const char* named = std::getenv(kVariable);
  if (!named || gClaimed.load()) return;
  const int fd = std::atoi(named);
  // Only the block: a descriptor of that number that is something else
  // (the variable came down past a program that closed it) is left alone.
  char target[64] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = fd > 2 ? readlink(link.c_str(), target, sizeof target - 1) : -1;
  const std::string expected = std::string("/memfd:") + kName;
  if (length <= 0 || std::strncmp(target, expected.c_str(), expected.size()) != 0) return;
  std::atomic<uint64_t>* count = Map(fd);
  close(fd);
  // What this program starts gives its own signs, to a block of its own.
  unsetenv(kVariable);
  if (!count) return;
  gClaimed.store(count);
  Orvik::PresentWatch::sOnPresent.store(&LifeSign::Give);
  Give();
}

void LifeSign::Give() {
  if (std::atomic<uint64_t>* count = gClaimed.load(std::memory_order_relaxed))
    count->fetch_add(1, std::memory_order_relaxed);
}

bool LifeSign::Claimed() { return gClaimed.load() != nullptr; }

uint64_t LifeSign::LooksSeen() {
  std::atomic<uint64_t>* count = gClaimed.load(std::memory_order_relaxed);
  return count ? count[1].load(std::memory_order_relaxed) : 0;
}

}  // namespace TestSupport
