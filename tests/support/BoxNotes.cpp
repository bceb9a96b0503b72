/*
 * Collects what is written into a named pipe and lets a test wait until "box: " turns up in it.
 * Take alone moves bytes from the pipe into mText, which the other methods search. A second pipe,
 * private to the object, carries the stop, so that Stop can wake a poll blocked in another thread.
 */
#include "tests/support/BoxNotes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace TestSupport {

BoxNotes::BoxNotes(std::filesystem::path path) : mPath(std::move(path)) {
  if (mkfifo(mPath.c_str(), 0600) != 0) return;
  mReader = open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Opening for writing blocks while nobody reads, so the non-blocking reader has to be open
  // first.
  if (mReader >= 0) mKeepOpen = open(mPath.c_str(), O_WRONLY | O_CLOEXEC);
  if (pipe2(mStop, O_CLOEXEC | O_NONBLOCK) != 0) mStop[0] = mStop[1] = -1;
}

BoxNotes::~BoxNotes() {
  for (int fd : {mReader, mKeepOpen, mStop[0], mStop[1]})
    if (fd >= 0) close(fd);
}

bool BoxNotes::Take(bool block) {
  pollfd looks[2] = {{mReader, POLLIN, 0}, {mStop[0], POLLIN, 0}};
  const int ready = poll(looks, 2, block ? -1 : 0);
  // An interrupted poll is no stop: the caller looks again.
  if (ready < 0) return errno == EINTR;
  char buffer[4096];
  for (ssize_t got; (got = read(mReader, buffer, sizeof buffer)) > 0;) mText.append(buffer, static_cast<std::size_t>(got));
  return (looks[1].revents & POLLIN) == 0;
}

bool BoxNotes::WaitForBox() {
  if (!Ok()) return false;
  while (mText.find("box: ") == std::string::npos)
    if (!Take(true)) return false;
  return true;
}

void BoxNotes::Stop() {
  // The byte is never read back, so later waits end as well.
  if (mStop[1] >= 0) (void)!write(mStop[1], "x", 1);
}

const std::string& BoxNotes::Text() {
  if (Ok()) Take(false);
  return mText;
}

int BoxNotes::Count() {
  const std::string& text = Text();
  int count = 0;
  for (std::size_t at = text.find("box: "); at != std::string::npos; at = text.find("box: ", at + 1)) ++count;
  return count;
}

}  // namespace TestSupport
