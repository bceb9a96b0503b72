// Loaded with LD_PRELOAD into a program under test: its first buffer swap
// is let through, then the time (CLOCK_MONOTONIC, nanoseconds) and the
// resident memory then (kB) are written to the file named by
// FIRST_FRAME_FILE and the process ends at once. Both programs the start-up
// benchmark compares are timed by the same code.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (real) real(window);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Resident pages, from statm's second field.
  long residentKb = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    long size = 0, pages = 0;
    if (std::fscanf(statm, "%ld %ld", &size, &pages) == 2) residentKb = pages * (sysconf(_SC_PAGESIZE) / 1024);
    std::fclose(statm);
  }
  if (const char* path = std::getenv("FIRST_FRAME_FILE")) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      char text[64];
      const int length = std::snprintf(text, sizeof text, "%lld %ld\n",
                                       static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, residentKb);
      if (length > 0) (void)!write(fd, text, static_cast<size_t>(length));
      close(fd);
    }
  }
  _exit(0);
}
