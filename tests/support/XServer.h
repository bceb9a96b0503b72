#pragma once
// An X server of the test's own, as a player's desktop: Xvfb with a screen
// of the given size, with a window manager (openbox) running on it or
// without one. Stopped with its window manager when the object goes.
#include <sys/types.h>

#include <string>

namespace TestSupport {

class XServer {
 public:
  XServer(int width, int height, bool windowManager);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // False when the server or its window manager did not start; Error says
  // why.
  bool Ok() const { return mError.empty(); }
  const std::string& Error() const { return mError; }
  // The display's name, for DISPLAY (":N").
  const std::string& Name() const { return mName; }
  // The server's process, for a test that ends it as a logout does.
  pid_t Pid() const { return mServer; }
  // The window manager's process (-1 without one), for a test that stops
  // it as a busy or hung one stands still.
  pid_t ManagerPid() const { return mManager; }

 private:
  void StartServer(int width, int height);
  void StartWindowManager();
  pid_t mServer = -1;
  pid_t mManager = -1;
  std::string mName;
  std::string mError;
};

}  // namespace TestSupport
