// Every test program runs headless however it is started (make test, ctest,
// or by hand), and leaks inside the system's GL, EGL and SDL stacks are not
// reported as ours.
#include <cstdlib>

namespace {

struct HeadlessDefaults {
  HeadlessDefaults() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VERDALIA_HEADLESS", "1", 0);
  }
};

const HeadlessDefaults gHeadlessDefaults;

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL\n"
         "leak:libEGL_mesa\n"
         "leak:libGLX\n"
         "leak:libGL.so\n"
         "leak:swrast_dri\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libdbus\n"
         "leak:libSDL2\n"
         "leak:libX11\n"
         "leak:libglapi\n";
}
