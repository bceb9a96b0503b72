// Every test program runs headless however it is started (make test, ctest,
// or by hand); run by another test, it gives that one its signs of life and
// its stacks on a crash; and leaks inside the system's GL, EGL and SDL
// stacks are not reported as ours.
#include <dlfcn.h>
#include <sys/prctl.h>

#include <cstdlib>
#include <initializer_list>

#include "game/main/GameShell.h"
#include "tests/support/CrashStacks.h"
#include "tests/support/LifeSign.h"

namespace {

struct HeadlessDefaults {
  HeadlessDefaults() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("VERDALIA_HEADLESS", "1", 0);
    // SDL unloads the GL driver with the last window; its leaks would then
    // show without names and escape the suppressions below.
    for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
      dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
    // The level's objects reach the HUD and the dialogs through the shell,
    // as in the game; a test that makes a HUD without Main still gets it.
    GameShell::Install();
    // A watchdog's gdb, started by whoever started this program, may read
    // its stacks where the system lets only ancestors do it.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    // Run by a test that waits on it: the sign of life it gives, and the
    // stacks of its threads should it crash.
    TestSupport::LifeSign::Claim();
    TestSupport::CrashStacks::InstallIfAsked();
  }
};

const HeadlessDefaults gHeadlessDefaults;

}  // namespace

// The GL driver brings dynamic thread-local storage in through dlopen; on
// this glibc the leak checker misreads its bounds and its tracer crashes at
// exit after a test passed. Not tracking that storage avoids it.
// A smaller quarantine of freed memory: with the default 256 MiB every
// picture decoded (megabytes each) lands on fresh pages the kernel must
// fault in and clear: a test that loads levels took 40 % less processor
// time with 32 MiB, which still holds the blocks freed by the last few
// frames, where use after free is found.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0:quarantine_size_mb=32"; }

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
