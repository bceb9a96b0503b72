#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log/LogManager.h"
#include "engine/platform/SystemInfo.h"

namespace {

using Orvik::Platform::SystemInfo;

// The clock measurement sleeps on the main thread, so the start-up report
// takes it only when someone reads the log.
TEST(SystemInfo, MeasuresTheClockOnlyWhenTheLogIsRead) {
  unsetenv("VERDALIA_LOG");
  Orvik::LogManager log;
  SystemInfo::sClockMhz = -1;
  EXPECT_FALSE(Orvik::LogManager::IsRead());
  SystemInfo::LogSystemInfo();
  EXPECT_EQ(SystemInfo::sClockMhz, 0);
  EXPECT_GT(SystemInfo::sProcessorCount, 0);

  log.OpenDebugWindow();
  EXPECT_TRUE(Orvik::LogManager::IsRead());
  SystemInfo::LogSystemInfo();
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_GT(SystemInfo::sClockMhz, 0);
#endif
  EXPECT_NE(log.mDebugWindow->mText.find("Detecting CPU..."), std::string::npos);
}

}  // namespace
