#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/HugePageHeap.h"

namespace {

using Orvik::Platform::HugePageHeap;

// A picture-sized block comes from the heap, not from a mapping of its own,
// so its pages are the heap's (huge where the system allows) and are kept
// for the next picture once it is freed.
TEST(HugePageHeap, PictureSizedBlocksComeFromTheHeapAndStayThere) {
  if (!HugePageHeap::Prepare()) GTEST_SKIP() << "the heap is not glibc's here";
  EXPECT_TRUE(HugePageHeap::Prepare()) << "a second call keeps the first one's answer";
  const std::size_t mappedBefore = mallinfo2().hblks;
  constexpr std::size_t kPicture = 1024 * 768 * 4;
  void* picture = std::malloc(kPicture);
  ASSERT_NE(picture, nullptr);
  std::memset(picture, 1, kPicture);
  EXPECT_EQ(mallinfo2().hblks, mappedBefore);
  const std::size_t heapWithPicture = mallinfo2().arena;
  std::free(picture);
  EXPECT_EQ(mallinfo2().arena, heapWithPicture) << "a freed picture is not handed back to the system";
}

}  // namespace
