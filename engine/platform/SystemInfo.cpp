/*
 * Writes a description of the machine to the log: memory, processor and operating system in one
 * call, the graphics adapter in another that needs a device. LogSystemInfo first refreshes the two
 * static fields, then reads /proc/meminfo for each memory figure and assembles the processor's
 * names from raw CPUID registers. A source that gives nothing shows as 0, empty text or "Unknown",
 * and the report carries on.
 */
#include "engine/platform/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define ORVIK_HAS_CPUID 1
#endif

#include "engine/log/LogManager.h"
#include "engine/platform/GraphicsDevice.h"

namespace Orvik::Platform {

namespace {

// A "Key: <n> kB" line of /proc/meminfo in bytes, 0 when absent.
uint64_t MemInfoBytes(const char* key) {
  // The key needs its colon, since the line's whole first word is compared. Each call opens the
  // file anew; when it cannot be read the loop never runs and the result is 0.
  std::ifstream in("/proc/meminfo");
  std::string name;
  uint64_t value = 0;
  std::string unit;
  while (in >> name >> value) {
    // Takes the rest of the line, so the next read starts at a name whether or not this line had a
    // unit.
    std::getline(in, unit);
    if (name == key) return value * 1024u;
  }
  return 0;
}

}  // namespace

std::array<uint32_t, 4> SystemInfo::QueryCpuid(uint32_t leaf) {
  std::array<uint32_t, 4> regs{};
#ifdef ORVIK_HAS_CPUID
  __cpuid(leaf, regs[0], regs[1], regs[2], regs[3]);
#else
  (void)leaf;
#endif
  return regs;
}

int32_t SystemInfo::MeasureClock() {
#ifdef ORVIK_HAS_CPUID
  // Time-stamp ticks over 100 ms; no real-time priority here, it needs
  // privileges and the count is only informative.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const uint64_t start = __rdtsc();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const uint64_t end = __rdtsc();
  // Ticks in 100 ms divided by 100000 are ticks per microsecond, which is MHz: 300,000,000 ticks
  // give 3000. The difference is cut to 32 bits, enough up to about 42.9 GHz.
  return static_cast<int32_t>(static_cast<uint32_t>(end - start) / 100000u);
#else
  return 0;
#endif
}

void SystemInfo::LogSystemInfo() {
  sProcessorCount = sysconf(_SC_NPROCESSORS_ONLN);
  // The measurement sleeps 110 ms on the main thread at every start; it is
  // worth that only to someone who reads the report.
  sClockMhz = LogManager::IsRead() ? MeasureClock() : 0;
  LogManager::LogAlways("Engine Version 0.1");

  LogManager::LogAlways("%s", "");
  LogManager::LogAlways("Global memory status...");
  const uint64_t total = MemInfoBytes("MemTotal:");
  const uint64_t available = MemInfoBytes("MemAvailable:");
  LogManager::LogAlways("  Total Physical Memory: %.02f MB", static_cast<double>(total) / 1048576.0);
  LogManager::LogAlways("  Available Physical Memory:  %.02f MB", static_cast<double>(available) / 1048576.0);
  const uint64_t swapTotal = MemInfoBytes("SwapTotal:");
  const uint64_t swapFree = MemInfoBytes("SwapFree:");
  LogManager::LogAlways("  Total Virtual Memory: %u MB", static_cast<unsigned>((total + swapTotal) >> 20));
  LogManager::LogAlways("  Available Virtual Memory:  %u MB", static_cast<unsigned>((available + swapFree) >> 20));

  LogManager::LogAlways("%s", "");
  LogManager::LogAlways("Detecting CPU...");
  LogManager::LogAlways("  Processors: %ld, clock: %d MHz", sProcessorCount, static_cast<int>(sClockMhz));

  char vendor[13] = {};
  char brand[49] = {};
  const auto leaf0 = QueryCpuid(0);
  // CPUID spells the vendor in the order EBX, EDX, ECX, hence indices 1, 3, 2; the thirteenth byte
  // stays 0 and ends the string.
  std::memcpy(vendor + 0, &leaf0[1], 4);
  std::memcpy(vendor + 4, &leaf0[3], 4);
  std::memcpy(vendor + 8, &leaf0[2], 4);
  // Leaf 0x80000000 returns the highest extended leaf, and the brand needs all of 0x80000002 to
  // 0x80000004. Without CPUID the zeros fail this test and the brand stays empty.
  if (QueryCpuid(0x80000000u)[0] > 0x80000003u) {
    for (uint32_t i = 0; i < 3; ++i) {
      const auto regs = QueryCpuid(0x80000002u + i);
      std::memcpy(brand + 16 * i, regs.data(), 16);
    }
    // Drops leading blanks: with 3 of them, the last 46 of the 49 bytes move to the front and the
    // final 3 are zeroed.
    const std::size_t blanks = std::strspn(brand, " ");
    std::memmove(brand, brand + blanks, sizeof(brand) - blanks);
    std::memset(brand + sizeof(brand) - blanks, 0, blanks);
  }
  LogManager::LogAlways("  Vendor: %s", vendor);
  LogManager::LogAlways("  Brand: %s", brand);

  utsname name{};
  const bool haveName = uname(&name) == 0;
  LogManager::LogAlways("%s", "");
  LogManager::LogAlways("Operating System...");
  LogManager::LogAlways("  Type: %s", haveName ? name.sysname : "Unknown");
  LogManager::LogAlways("  Version: %s", haveName ? name.release : "");
  LogManager::LogAlways("  Misc: %s", haveName ? name.version : "");
  LogManager::LogAlways("%s", "");
}

void SystemInfo::LogAdapterInfo(const GraphicsDevice& device) {
  LogManager::LogAlways("%s", "");
  LogManager::LogAlways("Adapter...");
  LogManager::LogAlways("  Driver: %s", device.GetVendor().c_str());
  LogManager::LogAlways("  Description: %s", device.GetRenderer().c_str());
  LogManager::LogAlways("  Driver version info: %s", device.GetVersion().c_str());
  LogManager::LogAlways("%s", "");
  LogManager::LogAlways("Device Capabilities...");
  LogManager::LogAlways("  MaxTextureWidth: %i", device.GetMaxTextureSize());
  LogManager::LogAlways("  MaxTextureHeight: %i", device.GetMaxTextureSize());
  // GL reports no video memory size in its core profile.
  LogManager::LogAlways("  Mem: unknown");
}

}  // namespace Orvik::Platform
