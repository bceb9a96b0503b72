#pragma once
// What the stand-in report box (tests/fixtures/report_box/fake_box.sh)
// notes, read through a pipe at the path it is given: a test waits on the
// box coming up, not on the clock. The test's own writer keeps a read from
// seeing an end before the box has opened the pipe. One thread reads it;
// any may Stop a wait.
#include <filesystem>
#include <string>

namespace TestSupport {

class BoxNotes {
 public:
  explicit BoxNotes(std::filesystem::path path);
  ~BoxNotes();
  BoxNotes(const BoxNotes&) = delete;
  BoxNotes& operator=(const BoxNotes&) = delete;

  const std::filesystem::path& Path() const { return mPath; }
  bool Ok() const { return mReader >= 0 && mKeepOpen >= 0 && mStop[0] >= 0; }
  // Blocks until a box has noted itself (true) or Stop is called (false).
  bool WaitForBox();
  // Makes WaitForBox return false, from any thread.
  void Stop();
  // Boxes noted so far, without waiting.
  int Count();
  // Everything noted so far, without waiting.
  const std::string& Text();

 private:
  // Takes what is in the pipe; blocking, until something came or a stop.
  bool Take(bool block);

  std::filesystem::path mPath;
  int mReader = -1;
  int mKeepOpen = -1;
  int mStop[2] = {-1, -1};
  std::string mText;
};

}  // namespace TestSupport
