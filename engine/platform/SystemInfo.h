#pragma once
// Stands in for GetSystemInfo, GlobalMemoryStatus, CPUID, GetVersionExA and
// the adapter queries: a description of the machine written to the log when
// the render system starts, from /proc, uname, sysconf and the GL strings.
#include <array>
#include <cstdint>

namespace Orvik::Platform {

class GraphicsDevice;

class SystemInfo {
 public:
  // Memory, processor and operating system; before the device exists. The
  // clock is measured only when the log is read (0 otherwise).
  static void LogSystemInfo();
  // Driver, renderer, version and the largest texture.
  static void LogAdapterInfo(const GraphicsDevice& device);
  // The processor clock in megahertz (0 when it cannot be had).
  static int32_t MeasureClock();
  // EAX, EBX, ECX, EDX of a CPUID leaf; zeros where there is no CPUID.
  static std::array<uint32_t, 4> QueryCpuid(uint32_t leaf);

  // Kept from the last LogSystemInfo.
  static inline long sProcessorCount = 0;
  static inline int32_t sClockMhz = 0;
};

}  // namespace Orvik::Platform
