// A crash or power cut while saving: a child process saves a profile over
// and over and is killed at random moments; every file must then hold one
// whole version, old or new, and the profile must load.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "game/records/TypeEntity.h"
#include "tests/game/profile/SaveFixtures.h"

namespace ProfileTest {
namespace {

using CrashWhileSaving = ProfileFixture;

constexpr int32_t kMoney[2] = {1111, 2222};
constexpr int kKills = 40;

bool IsSaveFile(const std::string& name) { return name.find(".tmp") == std::string::npos; }

TEST_F(CrashWhileSaving, EveryFileIsOneWholeVersionAndTheProfileLoads) {
  DefineAchievements(3);
  MakeUsers({u"abc", u"def"});
  // The two versions the child alternates between, as whole folders.
  std::map<std::string, Bytes> versions[2];
  for (int v = 0; v < 2; ++v) {
    mInfo->mPlayerMoney = kMoney[v];
    mAchievements->GetAchievement(1)->mProgress = static_cast<uint32_t>(v + 3);
    gTimeScores[0].mName = v ? u"def" : u"abc";
    mCosts->GetCostPtr(TE_JUICER)->mBought = static_cast<uint8_t>(v);
    ASSERT_TRUE(mProfile->SaveAll());
    versions[v] = Snapshot();
  }

  std::mt19937 random(20261212);
  for (int round = 0; round < kKills; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int v = 0;; v ^= 1) {
        mInfo->mPlayerMoney = kMoney[v];
        mAchievements->GetAchievement(1)->mProgress = static_cast<uint32_t>(v + 3);
        gTimeScores[0].mName = v ? u"def" : u"abc";
        mCosts->GetCostPtr(TE_JUICER)->mBought = static_cast<uint8_t>(v);
        mProfile->SaveAll();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    for (const auto& [name, bytes] : Snapshot()) {
      if (!IsSaveFile(name)) continue;
      const std::string main = name.substr(0, name.rfind(".bak") == name.size() - 4 ? name.size() - 4 : name.size());
      ASSERT_TRUE(versions[0].count(main)) << name;
      EXPECT_TRUE(bytes == versions[0].at(main) || bytes == versions[1].at(main))
          << name << " is neither version after kill " << round;
    }
    for (const auto& [name, bytes] : versions[0]) {
      if (name.find(".bak") == std::string::npos) {
        EXPECT_TRUE(FileThere(name)) << name << " after kill " << round;
      }
    }

    // The next run: the profile loads whatever the kill left.
    mProfile.reset();
    mProfile = std::make_unique<Profile>();
    gUsersLoaded = false;
    EXPECT_TRUE(mProfile->LoadUsers(true)) << "after kill " << round;
    mProfile->LoadAll();
    EXPECT_TRUE(mInfo->mPlayerMoney == kMoney[0] || mInfo->mPlayerMoney == kMoney[1]) << mInfo->mPlayerMoney;
    EXPECT_EQ(mProfile->mUserList.Count(), 2u);
  }
}

}  // namespace
}  // namespace ProfileTest
