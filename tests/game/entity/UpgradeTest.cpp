// The upgrade of a farm object: the three faces of its panel's upgrade
// button, and the step itself with its sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GuiButton.h"
#include "engine/platform/AudioDevice.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/Entity.h"
#include "game/game/LevelTaskInfo.h"
#include "game/records/SaveLoadManager.h"
#include "game/records/TypeEntity.h"
#include "tests/engine/gui/GuiWorld.h"
#include "tools/sounds/OggEncoder.h"

using Orvik::GuiButton;

namespace {

// A concrete Entity with the virtual methods it overrides reduced to stubs, so the tests can set
// the upgrade and cost fields directly and call the base class's own upgrade code without a level.
class Thing : public Entity {
 public:
  Thing() { SetType(TE_JUICER); }
  bool Update(Real) override { return true; }
  void Draw() override {}
  void ChangeGui() override {}
  void OnPanelButton() override {}
};

// The two money cases in the table sit on either side of this figure: 300 leaves the button
// enabled, 299 disables it.
constexpr uint16_t kPrice = 300;

// One row of the table: the steps and the money go in, and the fields from frame on are what the
// button must show afterwards.
struct ButtonCase {
  std::string name;
  uint16_t upgrade;
  uint16_t lastStep;
  uint16_t boughtStep;
  int32_t money;
  uint16_t frame;
  std::u16string text;  // the normal caption's own text
  bool keyCleared;      // the caption key emptied
  bool disabled;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class UpgradeButton : public testing::TestWithParam<ButtonCase> {
 protected:
  // The animation lists two frames, so frame indexes 0 and 1 both exist and a wrong choice between
  // them can be seen.
  UpgradeButton() {
    auto* window = mWorld.Load(R"(Window = { B = { Type = "button", Name = "B", Caption = "key",
        AniSprNormal = { Image = "looks.png", Animation = { FramesList = { {0, 0, 32, 32}, {32, 0, 64, 32} } } } } })");
    mButton = static_cast<GuiButton*>(window->GetByName("B"));
  }
  TestSupport::GuiWorld mWorld;
  GuiButton* mButton = nullptr;
  SaveLoadManager mRegistry;
  LevelTaskInfo mTask;
};

// Before the call each visible property is set to something other than the expected result, so a
// SetUpgradeButton that left one untouched would fail here.
TEST_P(UpgradeButton, ShowsTopLockedOrPrice) {
  const ButtonCase& c = GetParam();
  ASSERT_NE(mButton, nullptr);
  Thing thing;
  thing.mUpgrade = c.upgrade;
  thing.mCost.mLastStep = c.lastStep;
  thing.mCost.mBoughtStep = c.boughtStep;
  mTask.mMoney = c.money;
  // The key is set anew so that an empty key afterwards can only come from the call.
  mButton->SetCaption("key");
  mButton->SetAlpha(0.2f);
  mButton->mDisabled = c.disabled ? 0 : 1;  // the opposite of what must come out
  mButton->SetFrame(c.frame == 0 ? 1 : 0);
  Entity::SetUpgradeButton(thing, kPrice, *mButton);
  EXPECT_EQ(mButton->mStateAnimations[GuiButton::kNormal].mSprite->mFrame, c.frame);
  EXPECT_EQ(mButton->mCaptions[GuiButton::kNormal].mText.mText, c.text);
  EXPECT_EQ(mButton->mCaptions[GuiButton::kPressed].mText.mText, c.text);
  EXPECT_EQ(mButton->mCaptions[GuiButton::kNormal].mText.mCaption, c.keyCleared ? "" : "key");
  EXPECT_EQ(mButton->mDisabled, c.disabled ? 1 : 0);
}

// Being at the last step is decided first: with steps 2, 2, 2 the object also stands at its bought
// step, yet the top face appears, not the locked one. Below the top, an upgrade at or above the
// bought step is locked, as 1 against 1 or 2 against 1. Only then does money count, and -1 read as
// unsigned is 4294967295, far above 300.
INSTANTIATE_TEST_SUITE_P(
    Entity, UpgradeButton,
    testing::ValuesIn(std::vector<ButtonCase>{
        {"TopStepWhateverTheMoney", 2, 2, 2, 100000, 0, u"\u263A", false, true},
        {"TopStepOfAKindWithoutCost", 0, 0, 0, 100000, 0, u"\u263A", false, true},
        {"NextStepNotBought", 1, 2, 1, 100000, 1, u"", true, true},
        {"PlacedAboveTheBoughtStep", 2, 3, 1, 100000, 1, u"", true, true},
        {"MoneyAtThePrice", 0, 2, 2, kPrice, 0, u"300", false, false},
        {"MoneyOneBelow", 0, 2, 2, kPrice - 1, 0, u"300", false, true},
        // The money is compared unsigned: a negative amount is never short.
        {"NegativeMoneyComparedUnsigned", 1, 2, 2, -1, 0, u"300", false, false},
    }),
    [](const auto& info) { return info.param.name; });

struct UpgradeCase {
  std::string name;
  uint16_t from;
  bool result;
  uint16_t to;
};

void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class UpgradeStep : public testing::TestWithParam<UpgradeCase> {};

TEST_P(UpgradeStep, RisesToTheBoughtStepWithItsSound) {
  const UpgradeCase& c = GetParam();
  TestSupport::GuiWorld world;
  // A short flat signal is enough, since the test asks only whether the sound was started, not how
  // it sounds.
  std::vector<float> tone(2205, 0.25f);
  // Both files are written before the manager is made, so the list and the sound it names are
  // there whenever they are read.
  world.Write("up.ogg", OggEncoder::Encode(tone.data(), tone.size(), 1, 22050, 0.4f, 7));
  world.Write("audiolist.audio", R"(audiolist = { { Name = "upgrade", File = "up.ogg", Volume = 1 } })");
  Orvik::SoundManager sounds(std::make_unique<Orvik::Platform::AudioDevice>(), nullptr);
  Orvik::Sound* sound = sounds.GetSound("upgrade");
  ASSERT_NE(sound, nullptr);
  SaveLoadManager registry;
  Thing thing;
  // The last step lies above the bought one, so the refusals below come from the bought step and
  // not from the end of the cost table.
  thing.mCost.mLastStep = 3;
  thing.mCost.mBoughtStep = 2;
  thing.mUpgrade = c.from;
  EXPECT_EQ(thing.Upgrade(), c.result);
  EXPECT_EQ(thing.mUpgrade, c.to);
  // The sound follows the result: a refused upgrade has to stay silent.
  EXPECT_EQ(sound->IsPlaying(), c.result);
}

// From 1 the step rises to 2. At 2 it is refused, and an object already at 3 is not pulled back
// down to 2.
INSTANTIATE_TEST_SUITE_P(Entity, UpgradeStep,
                         testing::ValuesIn(std::vector<UpgradeCase>{
                             {"FromOneToTheBoughtStep", 1, true, 2},
                             {"AtTheBoughtStep", 2, false, 2},
                             {"AboveTheBoughtStepStays", 3, false, 3},
                         }),
                         [](const auto& info) { return info.param.name; });

}  // namespace
