/*
 * Checks the frame timer and the thread mask it keeps, the mapping from scancodes to virtual keys,
 * and the way input is sampled frame by frame. The timer runs on a scripted counter, so its steps
 * are exact. The input tests write events into the one InputState that the process shares, then
 * call InputManager::Update, which stands for one frame and moves what was gathered into the
 * manager's fields. Since that state outlives a test, the tests of queued presses call ReleaseAll
 * before they begin.
 */
#include <gtest/gtest.h>


#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/platform/EventInjector.h"
#include "engine/platform/InputState.h"
#include "engine/platform/ThreadAffinity.h"

#include <utf8.h>

#include <bit>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace Orvik::Platform {
// A press in a failure's message: its key code and its character's code.
void PrintTo(const InputState::KeyPress& press, std::ostream* os) {
  *os << "{key " << int(press.key) << ", character U+" << std::hex << int(press.character) << std::dec << "}";
}
}  // namespace Orvik::Platform

namespace {

int Key(const char* name) { return Orvik::Platform::EventInjector::Scancode(name); }

class ManualTimer : public Orvik::TimerManager {
 public:
  // Mutable because ReadCounter is const yet uses the readings up. Fill it before the first read:
  // front() on an empty vector is undefined.
  mutable std::vector<int64_t> readings;
  int64_t ReadCounter() const override {
    const int64_t v = readings.front();
    // The last reading is kept and repeated, so extra reads see a counter that stands still.
    if (readings.size() > 1) readings.erase(readings.begin());
    return v;
  }
  // A thousand ticks a second makes each reading a millisecond: 5250 - 5000 is 0.25 s.
  int64_t ReadFrequency() const override { return 1000; }
};

TEST(TimerManager, StepIsTimeSinceLastUpdateAndNeverNegative) {
  ManualTimer timer;
  // Reset takes one reading and each Update takes two, the first for the step and the second for
  // the elapsed time. The second Update reads 5100, which is before 5250, so its step is held at
  // 0; its elapsed time still counts from the start, 5110 - 5000 = 0.11 s.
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
    // A new thread takes its mask from the thread that starts it, so a narrowed main thread would
    // show here. The join must come before worker is read.
    std::thread([&] { worker = ThreadAffinity::CurrentMask(); }).join();
    EXPECT_EQ(worker, before);

    // Keeps just the lowest set bit, for example 1100 & 0100 = 0100, so the narrowed mask names a
    // processor the thread may already use.
    const uint32_t lowest = before & (~before + 1u);
    ASSERT_TRUE(ThreadAffinity::SetCurrentMask(lowest));
    EXPECT_EQ(ThreadAffinity::CurrentMask(), lowest);
    timer.RestoreAffinity();
  }
  // Checked after the scope closes, so the timer's destruction is covered as well as the explicit
  // restore.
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

// Both Enter keys share 0x0D, while Shift and Alt give the code of their own side. An expected 0
// means there is no virtual key, as for an empty name or a scancode outside the range at either
// end.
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
  // The second Update moves the held state into the previous array. A fresh press needs the key
  // down now and up before, so IsKeyPressed turns false although the key is still held.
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
  // Everything is already up by now, so the press has to be remembered until this sample. The next
  // Update finds neither a held key nor a remembered press and shows all of it released.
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
  // ReleaseAll must drop the remembered press too, not just the held state, or the click would
  // still show in the next frame.
  state.ReleaseAll();
  input.Update();
  EXPECT_EQ(input.mLeftButton, 0);
}

TEST(InputManager, WheelCountsInStepsOf120AndIsReadOnce) {
  Orvik::InputManager input;
  auto& state = Orvik::Platform::InputState::Get();
  state.WheelMoved(2);
  state.WheelMoved(-1);
  // The moves add up before they are scaled: (2 - 1) * 120 = 120. Reading them empties the sum, so
  // the next frame gets 0.
  input.Update();
  EXPECT_FLOAT_EQ(input.mWheel, 120.0f);
  input.Update();
  EXPECT_FLOAT_EQ(input.mWheel, 0.0f);
}

TEST(InputManager, TypedCharactersArriveForOneFrame) {
  Orvik::InputManager input;
  // The second character lies above U+FFFF and takes two UTF-16 units, so this also checks that
  // the pair arrives whole.
  Orvik::Platform::InputState::Get().TextTyped(u"h\U0001F353");
  input.Update();
  EXPECT_EQ(input.mTyped, u"h\U0001F353");
  input.Update();
  EXPECT_TRUE(input.mTyped.empty());
}

// What reaches the input state between two frames, step by step.
struct InputStep {
  enum Kind { kDown, kUp, kText, kButton } kind;
  const char* key;  // a key's name; the text; the button's number as text
};

// In an expected press, a character of 0 means the key typed nothing, and a key of 0 means the
// character came without a key of its own.
struct PressCase {
  const char* name;
  std::vector<InputStep> steps;
  std::vector<Orvik::Platform::InputState::KeyPress> presses;  // one a frame
};

using Press = Orvik::Platform::InputState::KeyPress;
constexpr auto kDown = InputStep::kDown;
constexpr auto kUp = InputStep::kUp;
constexpr auto kText = InputStep::kText;
constexpr auto kButton = InputStep::kButton;

// A character joins the latest press if that key can type and has no character yet; otherwise it
// becomes a press of its own. With B and A down before "b" and "a" arrive, "b" joins A, and "a",
// finding A taken, stands alone. This mismatch is expected, since the order of the characters
// matters more than their pairing. A repeat of a held key adds no press, and its text is dropped.
const PressCase kPressCases[] = {
    {"LettersInTheOrderTyped",
     {{kDown, "D"}, {kText, "d"}, {kUp, "D"}, {kDown, "C"}, {kText, "c"}, {kUp, "C"}, {kDown, "A"}, {kText, "a"},
      {kUp, "A"}},
     {{'D', u'd'}, {'C', u'c'}, {'A', u'a'}}},
    {"TheSameKeyTwice", {{kDown, "A"}, {kText, "a"}, {kUp, "A"}, {kDown, "A"}, {kText, "a"}, {kUp, "A"}},
     {{'A', u'a'}, {'A', u'a'}}},
    {"ShiftIsAPressThatTypesNothing",
     {{kDown, "Left Shift"}, {kDown, "N"}, {kText, "N"}, {kUp, "N"}, {kUp, "Left Shift"}},
     {{0xA0, 0}, {'N', u'N'}}},
    {"EditingKeysKeepTheirTurn",
     {{kDown, "B"}, {kText, "b"}, {kDown, "Backspace"}, {kDown, "Return"}, {kDown, "A"}, {kText, "a"}},
     {{'B', u'b'}, {0x08, 0}, {0x0D, 0}, {'A', u'a'}}},
    {"ARepeatOfAHeldKeyTypesNothing", {{kDown, "A"}, {kText, "a"}, {kDown, "A"}, {kText, "a"}, {kUp, "A"}},
     {{'A', u'a'}}},
    {"ADeadKeyThenTheLetterItMade", {{kDown, "'"}, {kDown, "E"}, {kText, "\xC3\xA9"}}, {{0xDE, 0}, {'E', u'\u00E9'}}},
    {"CharactersLateForTheirKeysKeepTheirOrder", {{kDown, "B"}, {kDown, "A"}, {kText, "b"}, {kText, "a"}},
     {{'B', 0}, {'A', u'b'}, {0, u'a'}}},
    {"AnInputMethodsWordIsACharacterAPress", {{kText, "\xE6\x97\xA5\xE6\x9C\xAC"}},
     {{0, u'\u65E5'}, {0, u'\u672C'}}},
    {"AKeyThatTypesNothingTakesNoCharacter", {{kDown, "F1"}, {kText, "x"}}, {{0x70, 0}, {0, u'x'}}},
    {"AKeyWithoutACodeLeavesItsCharacterAPress", {{kDown, "Mute"}, {kText, "m"}}, {{0, u'm'}}},
    {"MouseButtonsArePressesToo", {{kButton, "1"}, {kDown, "A"}, {kText, "a"}, {kButton, "3"}, {kButton, "2"}},
     {{0x01, 0}, {'A', u'a'}, {0x02, 0}, {0x04, 0}}},
};

// googletest finds this through the argument's namespace, so it must stay beside PressCase;
// without it a failure would print the raw bytes of the case.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class KeyPresses : public testing::TestWithParam<PressCase> {};

// Everything between two frames, then frames until no press is left.
TEST_P(KeyPresses, ComeOutOneAFrameInTheOrderMade) {
  auto& state = Orvik::Platform::InputState::Get();
  // A key still held from an earlier test would make its next KeyDown a repeat, which adds no
  // press.
  state.ReleaseAll();
  Orvik::InputManager input;
  for (const InputStep& step : GetParam().steps) {
    switch (step.kind) {
      case kDown: state.KeyDown(Key(step.key)); break;
      case kUp: state.KeyUp(Key(step.key)); break;
      case kText: state.TextTyped(utf8::utf8to16(std::string(step.key))); break;
      // Reads one digit, '3' - '0' = 3, so button names in the table must be a single character.
      case kButton: state.ButtonDown(step.key[0] - '0'); break;
    }
  }
  std::vector<Press> seen;
  // The bound ends the loop even if presses never run out; the longest case expects four.
  for (int frame = 0; frame < 16; ++frame) {
    input.Update();
    if (input.mPressedKey == 0 && input.mPressedCharacter == 0) break;
    seen.push_back({input.mPressedKey, input.mPressedCharacter});
    // This frame's press is already counted in seen: of three presses, the first two frames report
    // more waiting and the third does not.
    EXPECT_EQ(input.KeyPressesWaiting(), seen.size() < GetParam().presses.size());
  }
  EXPECT_EQ(seen, GetParam().presses);
  state.ReleaseAll();
}

INSTANTIATE_TEST_SUITE_P(Presses, KeyPresses, testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A queue far ahead of the frames keeps its oldest presses; a lost focus
// drops what waits, as it releases every key.
TEST(InputManager, KeyPressesBeyondTheQueueAndAfterALostFocusAreDropped) {
  auto& state = Orvik::Platform::InputState::Get();
  state.ReleaseAll();
  Orvik::InputManager input;
  const int kMore = static_cast<int>(Orvik::Platform::InputState::kPressCapacity) + 6;
  // The letters wrap after 26, so the key is released in each round; otherwise the second A would
  // be a repeat and never reach the queue.
  for (int i = 0; i < kMore; ++i) {
    const char key[2] = {static_cast<char>('A' + i % 26), 0};
    state.KeyDown(Key(key));
    state.TextTyped(std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
    state.KeyUp(Key(key));
  }
  int frames = 0;
  // Each press here has a key, so a key of 0 marks the drained queue. Frame 0 must give 'a' and
  // the count must equal the capacity, which shows that the last six presses were the ones lost.
  for (input.Update(); input.mPressedKey != 0; input.Update()) {
    EXPECT_EQ(input.mPressedCharacter, u'a' + frames % 26) << "frame " << frames;
    ++frames;
  }
  EXPECT_EQ(frames, static_cast<int>(Orvik::Platform::InputState::kPressCapacity));
  state.KeyDown(Key("A"));
  state.KeyDown(Key("B"));
  state.ReleaseAll();
  input.Update();
  EXPECT_EQ(input.mPressedKey, 0);
  EXPECT_FALSE(input.KeyPressesWaiting());
}

}  // namespace
