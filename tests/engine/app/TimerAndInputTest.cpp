#include <gtest/gtest.h>


#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/platform/EventInjector.h"
#include "engine/platform/InputState.h"
#include "engine/platform/ThreadAffinity.h"

#include <bit>
#include <thread>

namespace {

int Key(const char* name) { return Orvik::Platform::EventInjector::Scancode(name); }

class ManualTimer : public Orvik::TimerManager {
 public:
  mutable std::vector<int64_t> readings;
  int64_t ReadCounter() const override {
    const int64_t v = readings.front();
    if (readings.size() > 1) readings.erase(readings.begin());
    return v;
  }
  int64_t ReadFrequency() const override { return 1000; }
};

TEST(TimerManager, StepIsTimeSinceLastUpdateAndNeverNegative) {
  ManualTimer timer;
  timer.readings = {5000, 5250, 5260, 5100, 5110};
  timer.Reset();  // start 5000
  timer.Update();  // now 5250, second reading 5260
  EXPECT_FLOAT_EQ(timer.mDeltaTime, 0.25f);
  EXPECT_FLOAT_EQ(timer.mElapsed, 0.26f);
  timer.Update();  // the counter went backwards
  EXPECT_FLOAT_EQ(timer.mDeltaTime, 0.0f);
  EXPECT_FLOAT_EQ(timer.mElapsed, 0.11f);
}

// The timer keeps the main thread's mask without narrowing it, so threads
// started after it keep every processor; at the end it gives back the mask
// it kept, whatever narrowed the thread meanwhile.
TEST(TimerManager, KeepsTheMaskWithoutNarrowingAndGivesItBack) {
  using Orvik::Platform::ThreadAffinity;
  const uint32_t before = ThreadAffinity::CurrentMask();
  ASSERT_NE(before, 0u);
  {
    Orvik::TimerManager timer;
    EXPECT_EQ(timer.mOldAffinityMask, before);
    EXPECT_EQ(ThreadAffinity::CurrentMask(), before);
    uint32_t worker = 0;
    std::thread([&] { worker = ThreadAffinity::CurrentMask(); }).join();
    EXPECT_EQ(worker, before);

    const uint32_t lowest = before & (~before + 1u);
    ASSERT_TRUE(ThreadAffinity::SetCurrentMask(lowest));
    EXPECT_EQ(ThreadAffinity::CurrentMask(), lowest);
    timer.RestoreAffinity();
  }
  EXPECT_EQ(ThreadAffinity::CurrentMask(), before);
}

TEST(ThreadAffinity, AnEmptyMaskIsRefusedAndChangesNothing) {
  using Orvik::Platform::ThreadAffinity;
  const uint32_t before = ThreadAffinity::CurrentMask();
  EXPECT_FALSE(ThreadAffinity::SetCurrentMask(0));
  EXPECT_EQ(ThreadAffinity::CurrentMask(), before);
}

struct KeyCase {
  const char* name;
  int scancode;
  int vk;
};

class ScancodeToVirtualKey : public testing::TestWithParam<KeyCase> {};

TEST_P(ScancodeToVirtualKey, MapsAsAUsLayoutDoes) {
  EXPECT_EQ(Orvik::Platform::InputState::ScancodeToVirtualKey(GetParam().scancode), GetParam().vk);
}

const KeyCase kKeyCases[] = {
    {"A", Key("A"), 'A'},          {"Z", Key("Z"), 'Z'},
    {"Digit0", Key("0"), '0'},     {"Digit1", Key("1"), '1'},
    {"Return", Key("Return"), 0x0D}, {"KeypadEnter", Key("Keypad Enter"), 0x0D},
    {"Escape", Key("Escape"), 0x1B}, {"Backspace", Key("Backspace"), 0x08},
    {"Space", Key("Space"), 0x20},   {"Left", Key("Left"), 0x25},
    {"Down", Key("Down"), 0x28},     {"Delete", Key("Delete"), 0x2E},
    {"F1", Key("F1"), 0x70},         {"F12", Key("F12"), 0x7B},
    {"Keypad0", Key("Keypad 0"), 0x60},  {"Keypad9", Key("Keypad 9"), 0x69},
    {"LeftShift", Key("Left Shift"), 0xA0}, {"RightAlt", Key("Right Alt"), 0xA5},
    {"Semicolon", Key(";"), 0xBA}, {"Grave", Key("`"), 0xC0},
    {"Unknown", Key(""), 0},  {"OutOfRange", 9999, 0},
    {"Negative", -5, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, ScancodeToVirtualKey, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputManager, HeldKeysShowInBothArraysAndSidesSetTheNeutralCode) {
  Orvik::InputManager input;
  auto& state = Orvik::Platform::InputState::Get();
  state.KeyDown(Key("Left Shift"));
  input.Update();
  EXPECT_EQ(input.mKeys[0xA0] & 0x80, 0x80);
  EXPECT_EQ(input.mKeys[0x10] & 0x80, 0x80);  // VK_SHIFT
  EXPECT_TRUE(input.IsKeyPressed(0x10));
  input.Update();
  EXPECT_EQ(input.mPrevKeys[0x10] & 0x80, 0x80);
  EXPECT_FALSE(input.IsKeyPressed(0x10));
  state.KeyUp(Key("Left Shift"));
  input.Update();
  EXPECT_FALSE(input.IsKeyDown(0x10));
}

// A tap released before the next frame still counts as one fresh press.
TEST(InputManager, APressReleasedBetweenFramesIsSeenOnce) {
  Orvik::InputManager input;
  auto& state = Orvik::Platform::InputState::Get();
  state.KeyDown(Key("M"));
  state.KeyUp(Key("M"));
  state.ButtonDown(1);  // left
  state.ButtonUp(1);
  state.ButtonDown(3);  // right
  state.ButtonUp(3);
  input.Update();
  EXPECT_TRUE(input.IsKeyPressed('M'));
  EXPECT_EQ(input.mLeftButton, 0x80);
  EXPECT_EQ(input.mPrevLeftButton, 0);
  EXPECT_EQ(input.mRightButton, 0x80);
  EXPECT_EQ(input.mKeys[0x01] & 0x80, 0x80);
  input.Update();
  EXPECT_FALSE(input.IsKeyDown('M'));
  EXPECT_EQ(input.mLeftButton, 0);
  EXPECT_EQ(input.mRightButton, 0);
  EXPECT_EQ(input.mKeys[0x01] & 0x80, 0);
  // Focus lost before the sample: nothing is left pressed.
  state.ButtonDown(1);
  state.ReleaseAll();
  input.Update();
  EXPECT_EQ(input.mLeftButton, 0);
}

TEST(InputManager, WheelCountsInStepsOf120AndIsReadOnce) {
  Orvik::InputManager input;
  auto& state = Orvik::Platform::InputState::Get();
  state.WheelMoved(2);
  state.WheelMoved(-1);
  input.Update();
  EXPECT_FLOAT_EQ(input.mWheel, 120.0f);
  input.Update();
  EXPECT_FLOAT_EQ(input.mWheel, 0.0f);
}

TEST(InputManager, TypedCharactersArriveForOneFrame) {
  Orvik::InputManager input;
  Orvik::Platform::InputState::Get().TextTyped(u"h\U0001F353");
  input.Update();
  EXPECT_EQ(input.mTyped, u"h\U0001F353");
  input.Update();
  EXPECT_TRUE(input.mTyped.empty());
}

}  // namespace
