// Buttons beyond their looks: the press sound in the click frame, state
// animations by frame number, captions by key and own text, and the fade
// that leaves the disabled caption alone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiImage.h"
#include "engine/platform/AudioBuffer.h"
#include "engine/platform/AudioDevice.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "tests/engine/gui/GuiWorld.h"
#include "tools/sounds/OggEncoder.h"

using Orvik::GuiButton;
using TestSupport::GuiWorld;

namespace {

// Counts the slots of a sound that are playing now. A slot's buffer is tested for null before it
// is asked.
int PlayingSlots(const Orvik::Sound& sound) {
  int playing = 0;
  for (int slot = 0; slot < sound.GetSlotCount(); ++slot) {
    if (sound.GetBuffer(slot) && sound.GetBuffer(slot)->IsPlaying()) ++playing;
  }
  return playing;
}

TEST(GuiButton, PlaysItsPressSoundOnceInTheClickFrame) {
  GuiWorld world;
  std::vector<float> tone(2205, 0.25f);
  world.Write("click.ogg", OggEncoder::Encode(tone.data(), tone.size(), 1, 22050, 0.4f, 7));
  world.Write("audiolist.audio", R"(audiolist = { { Name = "click_button", File = "click.ogg", Cache = 3, Volume = 1 } })");
  // An unopened device: nothing plays on, so a started slot stays started.
  Orvik::SoundManager sounds(std::make_unique<Orvik::Platform::AudioDevice>(), nullptr);
  Orvik::Sound* click = sounds.GetSound("click_button");
  ASSERT_NE(click, nullptr);
  world.Load(R"(Window = { B = { Type = "button", Name = "B", Pos = {100, 100}, Normal = {0, 0, 32, 32},
                                 SoundPressed = "click_button" } })");
  // The button's 32 x 32 area starts at {100, 100}, so {110, 110} lies inside it. Pressing alone
  // stays silent; the release completes the click, returns the name and starts one slot.
  world.Mouse(110, 110, true);
  EXPECT_EQ(PlayingSlots(*click), 0);
  EXPECT_EQ(world.Mouse(110, 110, false), "B");
  EXPECT_EQ(PlayingSlots(*click), 1);
  // A further frame with the mouse still up is not a click. A sound started again would take a
  // second slot and raise the count to 2.
  world.Mouse(110, 110, false);
  EXPECT_EQ(PlayingSlots(*click), 1);
}

// Each state keeps its own animation, and a frame number past an animation's end leaves that one
// as it was. Normal has two frames, so SetFrame(2) leaves it at 1, while over has three and moves
// to 2.
TEST(GuiButton, SetFrameMovesOnlyAnimationsLongEnough) {
  GuiWorld world;
  auto* button = static_cast<GuiButton*>(world.Load(R"(Window = { B = { Type = "button", Name = "B",
      AniSprNormal = { Image = "looks.png", Pos = {4, 2}, Animation = { FramesList = { {0, 0, 32, 32}, {32, 0, 64, 32} } } },
      AniSprOver = { Image = "looks.png", Animation = { FramesList = { {0, 0, 32, 32}, {32, 0, 64, 32}, {64, 0, 96, 32} } } } } })")
                                            ->GetByName("B"));
  Orvik::AnimatedSprite* normal = button->mStateAnimations[GuiButton::kNormal].mSprite;
  Orvik::AnimatedSprite* over = button->mStateAnimations[GuiButton::kOver].mSprite;
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(over, nullptr);
  ASSERT_EQ(normal->mFrames.size(), 2u);
  EXPECT_EQ(button->mStateAnimations[GuiButton::kNormal].mOffset, Orvik::Vector2(4, 2));
  button->SetFrame(1);
  EXPECT_EQ(normal->mFrame, 1);
  EXPECT_EQ(over->mFrame, 1);
  button->SetFrame(2);
  EXPECT_EQ(normal->mFrame, 1);
  EXPECT_EQ(over->mFrame, 2);
}

// Only the normal and disabled looks have text tables in the layout, yet the over and pressed
// captions must take the new key and text as well.
TEST(GuiButton, CaptionKeyAndTextReachAllButTheDisabledCaption) {
  GuiWorld world;
  auto* button = static_cast<GuiButton*>(world.Load(R"(Window = { Pos = {10, 20}, B = { Type = "button", Name = "B",
      Pos = {5, 5}, Caption = "play",
      TextNormal = { TextArea = {1, 2, 30, 12} }, TextDisabled = { TextArea = {0, 0, 8, 8}, Colour = {0.5, 0.5, 0.5, 1} } } })")
                                            ->GetByName("B"));
  ASSERT_EQ(button->mHasCaption, 1);
  EXPECT_EQ(button->mCaptions[GuiButton::kNormal].mText.mCaption, "play");
  // Window, button and text area offsets add up: left 10+5+1 = 16, top 20+5+2 = 27, right 10+5+30
  // = 45, bottom 20+5+12 = 37.
  EXPECT_EQ(button->mCaptions[GuiButton::kNormal].mText.mTextArea, Orvik::Rect(16, 27, 45, 37));
  button->SetCaption("again");
  button->SetText(u"Go");
  for (int look : {GuiButton::kNormal, GuiButton::kOver, GuiButton::kPressed}) {
    EXPECT_EQ(button->mCaptions[look].mText.mCaption, "again") << look;
    EXPECT_EQ(button->mCaptions[look].mText.mText, u"Go") << look;
  }
  // The disabled caption keeps the key from the layout and gets no text of its own.
  EXPECT_EQ(button->mCaptions[GuiButton::kDisabled].mText.mCaption, "play");
  EXPECT_EQ(button->mCaptions[GuiButton::kDisabled].mText.mText, u"");

  // Set on the window, not the button, so the fade has to travel down to the captions. The
  // disabled one keeps its layout alpha of 1.
  world.mGui->GetByName("window")->SetAlpha(0.25f);
  EXPECT_EQ(button->mCaptions[GuiButton::kNormal].mText.mColour.a, 0.25f);
  EXPECT_EQ(button->mCaptions[GuiButton::kDisabled].mText.mColour, Orvik::Colour(0.5f, 0.5f, 0.5f, 1.0f));
}

// SetAlpha replaces only the alpha, so the image's {1, 0.5, 0.25} survives the fade. SetColour
// overwrites all four components, after which the colour from the layout is gone.
TEST(GuiContainer, AlphaKeepsEachSpritesOwnColourAndColourReachesEveryChild) {
  GuiWorld world;
  Orvik::GuiContainer* window = world.Load(R"(Window = { Image = "looks.png", SrcRect = {0, 0, 32, 32},
      I = { Type = "image", Name = "I", Image = "looks.png", Colour = {1, 0.5, 0.25, 1} } })");
  auto* image = static_cast<Orvik::GuiImage*>(window->GetByName("I"));
  window->SetAlpha(0.5f);
  EXPECT_EQ(window->mBackground->mColour, Orvik::Colour(1.0f, 1.0f, 1.0f, 0.5f));
  EXPECT_EQ(image->mSprite->mColour, Orvik::Colour(1.0f, 0.5f, 0.25f, 0.5f));
  window->SetColour(Orvik::Colour(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(image->mSprite->mColour, Orvik::Colour(0.2f, 0.4f, 0.6f, 1.0f));
}

}  // namespace
