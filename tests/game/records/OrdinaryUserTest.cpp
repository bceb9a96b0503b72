// What the save tests stand on: while an OrdinaryUser lives, the modes of
// the test's own files bind as they bind a player in their own folders,
// wherever the checkout sits (root's home is mode 700 on Debian), and the
// thread that made it has root's powers back once it ends.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

namespace {

bool CanRead(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool CanMake(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

TEST(AnOrdinaryUser, OwnsTheFoldersOnlyItsOwnerMayEnterAndObeysTheModesOfItsFiles) {
  TestSupport::TempDir dir;
  // As root's home: only its owner goes in.
  const std::filesystem::path home = dir.Path() / "home";
  const std::filesystem::path open = dir.Write("home/data/open.txt", "open");
  const std::filesystem::path shut = dir.Write("home/data/shut.txt", "shut");
  const std::filesystem::path kept = dir.Path() / "home" / "kept";
  std::filesystem::create_directories(kept);
  ASSERT_EQ(::chmod(shut.c_str(), 0), 0);
  TestSupport::OrdinaryUser::OpenUp(dir.Path(), kept, 0555);
  ASSERT_EQ(::chmod(home.c_str(), 0700), 0);

  bool threadRead = true;
  {
    TestSupport::OrdinaryUser user;
    ASSERT_TRUE(user.Binds());
    EXPECT_TRUE(CanRead(open)) << "the owner goes through its own mode-700 folder";
    EXPECT_FALSE(CanRead(shut)) << "a file of mode 0 is read by nobody";
    EXPECT_FALSE(CanMake(kept / "new.dat")) << "a folder of mode 0555 takes no file";
    // A thread started meanwhile (a game's loader) is bound as well.
    std::thread([&] { threadRead = CanRead(shut); }).join();
    EXPECT_FALSE(threadRead) << "a thread started meanwhile";
    user.End();
    if (::geteuid() == 0) {
      EXPECT_TRUE(CanRead(shut)) << "root's powers back once it ends";
      EXPECT_TRUE(CanMake(kept / "new.dat"));
    }
  }
  ::chmod(kept.c_str(), 0755);
  ::chmod(home.c_str(), 0755);
}

}  // namespace
