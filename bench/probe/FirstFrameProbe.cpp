// Loaded with LD_PRELOAD into a program under test: its first buffer swap
// is let through, then the time (CLOCK_MONOTONIC, nanoseconds) is written
// to the file named by FIRST_FRAME_FILE and the process ends at once. Both
// programs the start-up benchmark compares are timed by the same code.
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
  if (const char* path = std::getenv("FIRST_FRAME_FILE")) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      char text[32];
      const int length = std::snprintf(text, sizeof text, "%lld\n",
                                       static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      if (length > 0) (void)!write(fd, text, static_cast<size_t>(length));
      close(fd);
    }
  }
  _exit(0);
}
