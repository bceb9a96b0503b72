/*
 * Reads, replaces, renames and removes files through POSIX calls, turning errno into the faults a
 * user can be told. Replace sends the bytes through WriteAndRename, where create, write, sync,
 * close and rename follow in that order; a failure before the rename leaves the old file
 * untouched. Only then is the folder synced, which makes the new name last. Descriptor closes the
 * file on each way out.
 */
#include "engine/platform/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace Orvik::Platform {

namespace {

// Set as the program starts, before any file of its is written.
[[maybe_unused]] const bool gOversizeWritesFail = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;

// Owns one file descriptor. Close may be called early to learn its result; the destructor then
// finds -1 and does nothing.
class Descriptor {
 public:
  explicit Descriptor(int fd) : mFd(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return mFd; }
  bool Close() {
    if (mFd < 0) return true;
    const int fd = mFd;
    mFd = -1;
    return ::close(fd) == 0;
  }

 private:
  int mFd;
};

// Gives "a/b" the folder "a", "/b" the root, and a bare "b" the current folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A write can be cut short or interrupted by a signal, so the loop advances by what was taken and
// retries on EINTR.
bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

DurableFile::Fault FaultOf(int error) {
  switch (error) {
    case 0: return DurableFile::Fault::kNone;
    case ENOENT: return DurableFile::Fault::kMissing;
    case EACCES:
    case EPERM:
    case EROFS: return DurableFile::Fault::kNoPermission;
    case EISDIR: return DurableFile::Fault::kNotAFile;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DurableFile::Fault::kDiskFull;
    default: return DurableFile::Fault::kOther;
  }
}

void Note(DurableFile::Fault* fault, DurableFile::Fault kind) {
  if (fault) *fault = kind;
}

bool Fail(std::string& error, DurableFile::Fault* fault, const char* step, const std::string& path) {
  // Taken first, because building the message may change errno.
  const int number = errno;
  error = std::string(step) + " " + path + ": " + std::strerror(number);
  Note(fault, FaultOf(number));
  return false;
}

// Writes bytes to "<path>.tmp", syncs it and renames it over path.
bool WriteAndRename(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error,
                    DurableFile::Fault* fault) {
  // One game runs per user (the instance lock), so a fixed name is enough;
  // a temporary file left by a crash is simply truncated by the next save.
  const std::string temporary = DurableFile::TemporaryName(path);
  {
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.Get() < 0) return Fail(error, fault, "cannot create", temporary);
    // Close is tested too, since a file system may report a failed write as late as that, and it
    // must be known before the rename.
    if (!WriteAll(fd.Get(), bytes.data(), bytes.size()) || ::fsync(fd.Get()) != 0 || !fd.Close()) {
      // Fail reads errno, so it has to run ahead of the unlink, which may overwrite it.
      Fail(error, fault, "cannot write", temporary);
      ::unlink(temporary.c_str());
      return false;
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    Fail(error, fault, "cannot rename over", path);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool DurableFile::Replace(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error,
                          Fault* fault) {
  Note(fault, Fault::kNone);
  if (!WriteAndRename(path, bytes, error, fault)) return false;
  // The new contents already hold the name here, so the outcome of the sync does not alter the
  // result.
  SyncFolderOf(path);
  return true;
}

bool DurableFile::Rename(const std::string& from, const std::string& to, std::string& error, Fault* fault) {
  Note(fault, Fault::kNone);
  // One game runs per user (the instance lock), so nothing can take the name
  // between the test and the rename.
  struct stat info{};
  // rename would silently replace an existing file, hence the test. lstat sees a link whose target
  // is gone as a taken name too.
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return Fail(error, fault, "cannot rename onto", to);
  }
  if (::rename(from.c_str(), to.c_str()) != 0) return Fail(error, fault, "cannot rename", from);
  return true;
}

bool DurableFile::ReadAll(const std::string& path, std::vector<unsigned char>& out, std::size_t maxBytes,
                          Fault* fault) {
  out.clear();
  Note(fault, Fault::kNone);
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    Note(fault, FaultOf(errno));
    return false;
  }
  struct stat info{};
  // Asked of the open descriptor, so type and size belong to the very file that is read even if
  // the name changes hands.
  if (::fstat(fd.Get(), &info) != 0) {
    Note(fault, FaultOf(errno));
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    Note(fault, Fault::kNotAFile);
    return false;
  }
  // Checked before the resize, so an oversized file costs no memory. A file of exactly maxBytes is
  // accepted.
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
    Note(fault, Fault::kTooLarge);
    return false;
  }
  out.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::read(fd.Get(), out.data() + done, out.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // A file that ends before its size was cut while it was read.
      Note(fault, got < 0 ? FaultOf(errno) : Fault::kOther);
      out.clear();
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// Follows links, so a link to a regular file counts, whereas NameTaken looks at the link itself.
bool DurableFile::Exists(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DurableFile::NameTaken(const std::string& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0;
}

bool DurableFile::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return errno == ENOENT;
  return true;
}

void DurableFile::SyncFolderOf(const std::string& path) {
  Descriptor fd(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) ::fsync(fd.Get());
}

}  // namespace Orvik::Platform
