// Edit boxes: the editing keys, the character limit and the font's glyphs
// as a table over HandleKey; then keys and text typed as real system events
// through the event queue, the input manager and the GUI frame, a key a
// frame or many between two frames.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/gui/GuiEdit.h"
#include "engine/platform/TextInput.h"
#include "tests/engine/gui/GuiWorld.h"

using Orvik::GuiEdit;
using TestSupport::GuiWorld;
using TestSupport::ScriptedInput;

namespace {

// Glyphs for A, B, a, b and the Cyrillic ya; none for z.
const char* kFont = R"(Image = "looks.png"
CharList = { {65, 0, 0, 8, 8}, {66, 8, 0, 8, 8}, {97, 16, 0, 8, 8}, {98, 24, 0, 8, 8}, {1103, 32, 0, 8, 8} })";

const char* kEditWithFont = R"(Window = { Pos = {0, 0},
    E = { Type = "edit", Name = "NAME", Font = "font.fnt", Pos = {100, 100}, SrcRect = {0, 0, 120, 24},
          CursorRect = {0, 32, 2, 50}, MaxChars = 4 } })";

struct KeyCase {
  const char* name;
  std::u16string text;
  int caret;
  int key;
  std::u16string typed;
  std::u16string wantText;
  int wantCaret;
};

const KeyCase kKeyCases[] = {
    {"TypedCharacterGoesInAtTheCaret", u"ab", 1, 'A', u"A", u"aAb", 2},
    {"LayoutCharacterOfTheKeyIsTyped", u"", 0, 'Z', u"\u044F", u"\u044F", 1},
    {"CharacterWithoutGlyphIsIgnored", u"ab", 2, 'Z', u"z", u"ab", 2},
    {"KeyWithoutCharacterTypesNothing", u"ab", 2, 0x70, u"", u"ab", 2},
    {"MouseButtonTypesNothing", u"ab", 2, 0x01, u"", u"ab", 2},
    {"SpaceNeverInserts", u"ab", 1, 0x20, u" ", u"ab", 1},
    {"FullTextTakesNoMore", u"abab", 2, 'A', u"a", u"abab", 2},
    {"BackspaceRemovesBeforeTheCaret", u"abab", 2, 0x08, u"", u"aab", 1},
    {"BackspaceAtTheStartDoesNothing", u"ab", 0, 0x08, u"", u"ab", 0},
    {"DeleteRemovesAtTheCaret", u"ab", 0, 0x2E, u"", u"b", 0},
    {"DeleteAtTheEndDoesNothing", u"ab", 2, 0x2E, u"", u"ab", 2},
    {"LeftStopsAtTheStart", u"ab", 0, 0x25, u"", u"ab", 0},
    {"LeftMovesBack", u"ab", 2, 0x25, u"", u"ab", 1},
    {"RightStopsAtTheEnd", u"ab", 2, 0x27, u"", u"ab", 2},
    {"HomeGoesToTheStart", u"ab", 2, 0x24, u"", u"ab", 0},
    {"EndGoesToTheEnd", u"ab", 0, 0x23, u"", u"ab", 2},
    {"CaretPastTheTextIsBroughtBack", u"ab", 9, 'B', u"B", u"abB", 3},
};

class EditKey : public testing::TestWithParam<KeyCase> {};

TEST_P(EditKey, ChangesTextAndCaret) {
  GuiWorld world;
  world.Write("font.fnt", kFont);
  auto* edit = static_cast<GuiEdit*>(world.Load(kEditWithFont)->GetByName("NAME"));
  const KeyCase& c = GetParam();
  edit->mText = c.text;
  edit->mCaret = c.caret;
  edit->HandleKey(c.key, c.typed);
  EXPECT_EQ(edit->mText, c.wantText);
  EXPECT_EQ(edit->mCaret, c.wantCaret);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditKey, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GuiEdit, WithoutFontTakesNoCharactersButEdits) {
  GuiWorld world;
  auto* edit = static_cast<GuiEdit*>(world.Load(R"(Window = { E = { Type = "edit", Name = "E" } })")->GetByName("E"));
  EXPECT_EQ(edit->mMaxChars, 20);
  edit->SetText(u"ab");
  edit->HandleKey('A', u"a");
  EXPECT_EQ(edit->mText, u"ab");
  edit->HandleKey(0x08, u"");
  EXPECT_EQ(edit->mText, u"a");
}

class EditEvents : public testing::Test {
 protected:
  EditEvents() : mWorld(true) {}

  void SetUp() override {
    ASSERT_TRUE(mWorld.mDrawables.Gl().Ok()) << mWorld.mDrawables.Gl().Error();
    mWorld.Write("font.fnt", kFont);
    mEdit = static_cast<GuiEdit*>(mWorld.Load(kEditWithFont)->GetByName("NAME"));
    mWorld.Frame();
  }

  // Presses keys (and the text their layout makes) in one frame, then
  // releases them in the next.
  void Type(std::initializer_list<uint8_t> keys, const std::string& text) {
    for (uint8_t key : keys) {
      ASSERT_TRUE(ScriptedInput::Key(key, true));
    }
    if (!text.empty()) {
      ASSERT_TRUE(ScriptedInput::Text(text));
    }
    mWorld.Frame();
    for (uint8_t key : keys) ScriptedInput::Key(key, false);
    mWorld.Frame();
  }

  // Each key pressed, typing its character, and let go, as fingers faster
  // than the frames do: everything queued before the next frame.
  void TypeBetweenFrames(const std::vector<std::pair<uint8_t, std::string>>& keys) {
    for (const auto& [key, text] : keys) {
      ASSERT_TRUE(ScriptedInput::Key(key, true));
      if (!text.empty()) {
        ASSERT_TRUE(ScriptedInput::Text(text));
      }
      ScriptedInput::Key(key, false);
    }
  }

  // The text after each of the frames.
  std::vector<std::u16string> TextPerFrame(int frames) {
    std::vector<std::u16string> seen;
    for (int frame = 0; frame < frames; ++frame) {
      mWorld.Frame();
      seen.push_back(mEdit->mText);
    }
    return seen;
  }

  GuiWorld mWorld;
  GuiEdit* mEdit = nullptr;
};

TEST_F(EditEvents, TypedTextArrivesThroughTheEventQueue) {
  EXPECT_TRUE(Orvik::Platform::TextInput::IsEnabled());
  Type({'A'}, "a");
  Type({'A'}, "A");
  Type({'B'}, "\xD1\x8F");  // a Cyrillic layout's character on the same key
  EXPECT_EQ(mEdit->mText, u"aA\u044F");
  Type({0x25}, "");
  Type({0x08}, "");
  EXPECT_EQ(mEdit->mText, u"a\u044F");
  Type({0x24}, "");
  Type({0x2E}, "");
  EXPECT_EQ(mEdit->mText, u"\u044F");
  Type({0x23}, "");
  Type({'B'}, "b");
  Type({'A'}, "a");
  Type({'B'}, "b");
  Type({'A'}, "a");  // past MaxChars
  EXPECT_EQ(mEdit->mText, u"\u044Fbab");
}

// Keys typed between two frames are handled one a frame, in the order they
// were typed, whatever their codes: none is lost.
TEST_F(EditEvents, KeysBetweenTwoFramesAreHandledOneAFrameInTheOrderTyped) {
  TypeBetweenFrames({{'B', "b"}, {'A', "a"}, {'A', "A"}, {'B', "b"}});
  EXPECT_EQ(TextPerFrame(5), (std::vector<std::u16string>{u"b", u"ba", u"baA", u"baAb", u"baAb"}));
  // Editing keys keep their turn among the letters: Delete (0x2E) before
  // Backspace (8), and Home between two letters.
  TypeBetweenFrames({{0x25, ""}, {0x2E, ""}, {0x08, ""}, {0x24, ""}, {'B', "B"}, {0x23, ""}, {'A', "a"}});
  TextPerFrame(7);
  EXPECT_EQ(mEdit->mText, u"Bbaa");
  EXPECT_EQ(mEdit->mCaret, 4);
}

// Two keys down in one frame, their characters after both (as an input
// method may send them): the characters go in as they came.
TEST_F(EditEvents, CharactersThatCameAfterBothKeysKeepTheirOrder) {
  ASSERT_TRUE(ScriptedInput::Key('B', true));
  ASSERT_TRUE(ScriptedInput::Key('A', true));
  ASSERT_TRUE(ScriptedInput::Text("b"));
  ASSERT_TRUE(ScriptedInput::Text("a"));
  ScriptedInput::Key('A', false);
  ScriptedInput::Key('B', false);
  TextPerFrame(4);
  EXPECT_EQ(mEdit->mText, u"ba");
}

TEST_F(EditEvents, HeldKeyTypesOnce) {
  ASSERT_TRUE(ScriptedInput::Key('A', true));
  ASSERT_TRUE(ScriptedInput::Text("a"));
  for (int frame = 0; frame < 5; ++frame) mWorld.Frame();
  EXPECT_EQ(mEdit->mText, u"a");
  ScriptedInput::Key('A', false);
  mWorld.Frame();
}

TEST_F(EditEvents, TextInputIsOffWhileNoEditBoxIsShown) {
  mEdit->mVisible = 0;
  mWorld.Frame();
  EXPECT_FALSE(Orvik::Platform::TextInput::IsEnabled());
  mEdit->mVisible = 1;
  mWorld.Frame();
  EXPECT_TRUE(Orvik::Platform::TextInput::IsEnabled());
}

TEST_F(EditEvents, CaretBlinksAndAKeyShowsItAgain) {
  std::string seen;
  for (int frame = 0; frame < 5; ++frame) {
    mWorld.Frame(0.3f);
    seen += mEdit->mCaretVisible ? '1' : '0';
  }
  EXPECT_EQ(seen, "10011");
  mWorld.Frame(0.3f);
  ASSERT_EQ(mEdit->mCaretVisible, 0);
  Type({0x24}, "");
  EXPECT_EQ(mEdit->mCaretVisible, 1);
}

TEST_F(EditEvents, TextSetFromOutsideKeepsTheCaretInside) {
  Type({'A'}, "a");
  Type({'B'}, "b");
  ASSERT_EQ(mEdit->mCaret, 2);
  mEdit->mText.clear();
  mWorld.Frame();
  EXPECT_EQ(mEdit->mCaret, 0);
  mEdit->mText = u"ab";
  mEdit->mCaret = 7;
  mEdit->Draw();
  EXPECT_EQ(mEdit->mCaret, 2);
  mEdit->SetText(u"ba");
  EXPECT_EQ(mEdit->mCaret, 2);
}

}  // namespace
