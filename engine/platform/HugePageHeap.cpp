#include "engine/platform/HugePageHeap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Orvik::Platform {

namespace {
constexpr std::uintptr_t kHugePage = 2u << 20;
// glibc's own top pad, put back once the first stretch is in place.
constexpr int kDefaultTopPad = 128 * 1024;
constexpr std::size_t kSteadyTrim = 2u << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
}  // namespace

bool HugePageHeap::Prepare() {
#if defined(__GLIBC__)
  if (kSanitized) return false;
  static bool prepared = false;
  if (prepared) return true;
  if (!mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock)) ||
      !mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kFirstStretch)) ||
      !mallopt(M_TOP_PAD, static_cast<int>(kFirstStretch))) {
    return false;
  }
  // One block grows the heap by the whole stretch; freed, it leaves the
  // stretch as the heap's free top, where the next large blocks are cut.
  void* block = std::malloc(kHugePage);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  bool advised = false;
  // Only a block that lies in the stretch just below the break marks it.
  if (block && start < end && end - start <= kFirstStretch + 2 * kHugePage) {
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = end & ~(kHugePage - 1);
    if (first < last) advised = madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) == 0;
  }
  std::free(block);
  mallopt(M_TOP_PAD, kDefaultTopPad);
  prepared = true;
  return advised;
#else
  return false;
#endif
}

void HugePageHeap::GiveBack() {
#if defined(__GLIBC__)
  if (kSanitized) return;
  malloc_trim(0);
  // From here on the heaps give back what they free beyond this much at
  // their top (the driver's compiler frees its work there after a level's
  // first frames), rather than keeping it for the next loading.
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kSteadyTrim));
#endif
}

}  // namespace Orvik::Platform
