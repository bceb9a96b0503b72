// Text boxes: the table keys with their defaults, and which text a draw
// shows, at which size, on a recording device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/Text.h"
#include "engine/gui/TextAlign.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "tests/engine/gui/FontWorld.h"

using Orvik::Colour;
using Orvik::Rect;
using Orvik::Text;
using TestSupport::FontWorld;

namespace {

// Loads text boxes from small Lua tables and draws them on a recording device. FromLua writes a
// table body to a script file and builds the Text from it; Drawn runs one draw and returns the
// boxes of its quads. The tests cover reading the keys, the choice between own text and caption,
// the effect of scales and clip rectangle, and what happens without a font or font manager. The
// sizes in the expected boxes are those of the glyphs in TestFont.h.
class TextTest : public testing::Test {
 protected:
  // A text loaded from the table body given.
  std::unique_ptr<Text> FromLua(const std::string& body) {
    // Every call overwrites the same file, so a text has to be built right after its body is
    // written.
    mFonts.mWorld.Write("texts.lua", "Box = { " + body + " }");
    return std::make_unique<Text>("texts.lua", "Box");
  }

  // The boxes of the quads a draw hands the device.
  std::vector<Rect> Drawn(Text& text) {
    std::vector<Rect> boxes;
    for (const auto& quad : mFonts.Drawn([&] { text.Draw(); })) boxes.push_back(quad.box);
    return boxes;
  }

  // Its own member, also called mFonts, is the font manager. Text gets no pointer to it, yet finds
  // its fonts there, so the manager must exist while a table that names a font is loaded.
  FontWorld mFonts;
};

TEST_F(TextTest, EveryKeyIsRead) {
  auto text = FromLua(R"(Font = "TEST.fnt", Caption = "greeting", TextArea = {1, 2, 3, 4},
                         Colour = {0.5, 0.25, 1, 0.75}, HAlign = "right", VAlign = "bottom",
                         SRatio = 0.9, HRatio = 0.7, SizeW = 2, SizeH = 3, ClipRect = {5, 6, 7, 8})");
  // The table says "TEST.fnt" and the lookup "test.fnt": both lead to the same font, whatever the
  // case.
  EXPECT_EQ(text->mFont, mFonts.mFonts->GetFont("test.fnt"));
  EXPECT_EQ(text->mCaption, "greeting");
  EXPECT_EQ(text->mTextArea, Rect(1, 2, 3, 4));
  EXPECT_EQ(text->mColour, Colour(0.5f, 0.25f, 1, 0.75f));
  EXPECT_EQ(text->mAlign, Orvik::TA_RIGHT | Orvik::TA_BOTTOM);
  EXPECT_FLOAT_EQ(text->mSRatio, 0.9f);
  EXPECT_FLOAT_EQ(text->mHRatio, 0.7f);
  EXPECT_FLOAT_EQ(text->mSizeW, 2);
  EXPECT_FLOAT_EQ(text->mSizeH, 3);
  EXPECT_EQ(text->mClipRect, Rect(5, 6, 7, 8));
  // The caption is a key for looking up a text, and loading doesn't copy what it finds into the
  // text's own string.
  EXPECT_TRUE(text->mText.empty());
  EXPECT_EQ(mFonts.mWorld.mReports.Count(), 0u);
}

// A rectangle or colour with three numbers instead of four is dropped as a whole, not filled up,
// and a string doesn't pass for a number or a rectangle.
TEST_F(TextTest, AbsentOrMalformedKeysTakeTheirDefaults) {
  auto text = FromLua(R"(TextArea = {1, 2, 3}, Colour = {1, 0, 0}, ClipRect = "all", SRatio = "wide")");
  EXPECT_EQ(text->mFont, nullptr);
  EXPECT_EQ(text->mCaption, "");
  EXPECT_EQ(text->mTextArea, Rect());
  EXPECT_EQ(text->mColour, Colour(1, 1, 1, 1)) << "white for a new text";
  EXPECT_EQ(text->mAlign, 0u);
  EXPECT_FLOAT_EQ(text->mSRatio, 1);
  EXPECT_FLOAT_EQ(text->mHRatio, 1);
  EXPECT_FLOAT_EQ(text->mSizeW, 1);
  EXPECT_FLOAT_EQ(text->mSizeH, 1);
  EXPECT_EQ(text->mClipRect, Rect());
}

// Load works on an existing text here, so a missing colour means the current one stays. White is
// only what a new text starts with.
TEST_F(TextTest, LoadingKeepsTheOwnTextAndAnUngivenColour) {
  Text text;
  text.mText = u"mine";
  text.SetColour(0, 1, 0, 1);
  mFonts.mWorld.Write("other.lua", "Other = { Caption = 'greeting' }");
  Orvik::LuaScript script;
  // DoFile answers false when the script ran.
  ASSERT_FALSE(script.DoFile("other.lua", true));
  Orvik::LuaStackGuard guard(script);
  text.Load(script.GetGlobal("Other"));
  EXPECT_EQ(text.mText, u"mine");
  EXPECT_EQ(text.mColour, Colour(0, 1, 0, 1));
}

struct AlignCase {
  const char* name;
  const char* hAlign;
  const char* vAlign;
  uint32_t flags;
};

// Only the exact lower-case words count. Others, the spelling "centre" among them, set no flag and
// leave 0.
const AlignCase kAlignCases[] = {
    {"CentreBothWays", "center", "center", Orvik::TA_HCENTER | Orvik::TA_VCENTER},
    {"LeftTop", "left", "top", Orvik::TA_LEFT | Orvik::TA_TOP},
    {"RightBottom", "right", "bottom", Orvik::TA_RIGHT | Orvik::TA_BOTTOM},
    {"WordsAreCaseSensitive", "Center", "TOP", 0},
    {"UnknownWords", "middle", "centre", 0},
};

// TextTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class TextAlignWords : public TextTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignWords, MapToFlags) {
  const AlignCase& c = GetParam();
  auto text = FromLua(std::string("HAlign = '") + c.hAlign + "', VAlign = '" + c.vAlign + "'");
  EXPECT_EQ(text->mAlign, c.flags);
}

INSTANTIATE_TEST_SUITE_P(Words, TextAlignWords, testing::ValuesIn(kAlignCases),
                         [](const testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

// The file exists and only the table is missing. The constructor still finishes and leaves a text
// without a font.
TEST_F(TextTest, MissingTableIsReportedWithItsNames) {
  mFonts.mWorld.Write("texts.lua", "Other = {}");
  Text text("texts.lua", "Box");
  EXPECT_TRUE(mFonts.mWorld.mReports.Saw("Box not found: texts.lua (GuiManager::CreateContainer)"));
  EXPECT_EQ(text.mFont, nullptr);
}

TEST_F(TextTest, OwnTextShowsOverTheCaptionUntilCleared) {
  auto text = FromLua(R"(Font = "test.fnt", Caption = "greeting", TextArea = {100, 50, 300, 150})");
  text->mText = u"ab";
  const std::vector<Rect> own = Drawn(*text);
  // 'a', 'b' and the space that wrapping adds to the last word.
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[0], Rect(100, 50, 110, 70));

  text->mText.clear();
  const std::vector<Rect> caption = Drawn(*text);
  ASSERT_EQ(caption.size(), 2u) << "the caption's 'W' and its space";
  EXPECT_EQ(caption[0], Rect(100, 50, 130, 70));
}

// Size 2 turns the 10 x 20 glyph into 20 x 40, hence the box to (120, 90). Setting a clip
// rectangle switches to the layout that takes no scales, for own text and caption alike: the
// caption's 'W' is 30 wide, not 60.
TEST_F(TextTest, ScalesApplyUnlessClipped) {
  auto text = FromLua(R"(Font = "test.fnt", TextArea = {100, 50, 300, 150}, SizeW = 2, SizeH = 2)");
  text->mText = u"a";
  EXPECT_EQ(Drawn(*text).at(0), Rect(100, 50, 120, 90));

  text->mClipRect = Rect(0, 0, 1024, 768);
  EXPECT_EQ(Drawn(*text).at(0), Rect(100, 50, 110, 70)) << "a clipped text keeps the glyph size";
  text->mText.clear();
  text->mCaption = "greeting";
  EXPECT_EQ(Drawn(*text).at(0), Rect(100, 50, 130, 70));
}

TEST_F(TextTest, WithoutAFontNothingIsDrawn) {
  auto text = FromLua(R"(Caption = "greeting", TextArea = {100, 50, 300, 150})");
  text->mText = u"ab";
  EXPECT_TRUE(Drawn(*text).empty());
  Text blank;
  blank.mText = u"ab";
  EXPECT_TRUE(Drawn(blank).empty());
}

TEST_F(TextTest, AFontNamedWithoutAFontManagerIsReportedAndNothingIsDrawn) {
  // The manager has to go before the text is loaded, since the font is looked up during loading.
  mFonts.mFonts.reset();
  auto text = FromLua(R"(Font = "TEST.fnt", Caption = "greeting", TextArea = {100, 50, 300, 150})");
  EXPECT_EQ(text->mFont, nullptr);
  EXPECT_EQ(mFonts.mWorld.mReports.Count(), 1u);
  EXPECT_EQ(text->mCaption, "greeting") << "the other keys are still read";
}

// A widget's text reroutes the colour form; the four-float form reaches it.
class TintedText : public Text {
 public:
  // This override alone would hide the four-float form of Text, which is why the using-declaration
  // follows. The qualified call runs the base version; an unqualified one would call itself.
  void SetColour(const Colour& colour) override {
    Text::SetColour(colour);
    ++mCalls;
  }
  using Text::SetColour;
  int mCalls = 0;
};

// The four-float call is made through a Text pointer, so a count of 1 shows that it passes through
// the virtual colour form. Deleting through the base also requires Text to have a virtual
// destructor.
TEST_F(TextTest, FourFloatColourGoesThroughTheColourForm) {
  std::unique_ptr<Text> text = std::make_unique<TintedText>();
  text->SetColour(0.5f, 0.5f, 0.5f, 1);
  EXPECT_EQ(static_cast<TintedText*>(text.get())->mCalls, 1);
  EXPECT_EQ(text->mColour, Colour(0.5f, 0.5f, 0.5f, 1));
  text.reset();  // deleted through the base
}

}  // namespace
