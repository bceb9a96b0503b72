// A production building's hints in the real game, at each of its levels:
// they name its product as strings.xml names it, and show what its worker
// fetches, each good by its picture on the goal table and its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/gui/Text.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LocaleManager.h"
#include "game/entity/BuildingKind.h"
#include "game/game/FrameSequences.h"
#include "game/main/Main.h"
#include "game/util/Hint.h"
#include "game/util/HintManager.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/GameDriver.h"

namespace {

// The strings keys of the goods' names.
const std::map<uint8_t, std::string> kNames = {
    {84, "good_carrot"},  {85, "good_tomato"}, {86, "good_potatoes"},  {87, "good_sunflower"},
    {88, "good_wheat"},   {89, "good_juice"},  {92, "good_ketchup"},   {95, "good_oil"},
    {98, "good_flour"},   {101, "good_packed_potatoes"},  {104, "good_bread"}, {107, "good_fries"},
    {110, "good_dough"},  {113, "good_eggs"},  {114, "good_raw_meat"}, {115, "good_roast_meat"},
    {118, "good_sugar"},  {119, "good_sandwich"}, {122, "good_cake"}};

// Folds only A to Z; other letters, accented ones included, stay as they are. The text is taken by
// value, so the caller's string keeps its case.
std::u16string Lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

// What a text shows: its own text, else its caption's string.
std::u16string Shown(const Orvik::Text& text) {
  return text.mText.empty() ? Orvik::getStringByNameAsUtf16(text.mCaption) : text.mText;
}

TEST(BuildingHintWindows, NameTheProductAndShowWhatTheWorkerFetches) {
  // Declared before the game, so it is there while the game starts and outlives it; the last check
  // reads its count.
  TestSupport::AssertionRecorder reports;
  TestSupport::GameDriver game;
  ASSERT_TRUE(game.Start());
  HintManager* hints = game.TheMain().mHintManager;
  ASSERT_NE(hints, nullptr);
  // The goal table's pictures, which the hints cut theirs from.
  Orvik::SpriteManager* sprites = Orvik::_GetSpriteManager();
  ASSERT_NE(sprites, nullptr);
  Orvik::AnimatedSprite* goals = sprites->CreateAnimatedSpriteFromScript("Panel.gui", "TaskTableObjList");
  ASSERT_NE(goals, nullptr);
  // Eleven kinds, four codes apart: 26, 30 and so on up to 26 + 10 * 4 = 66.
  for (uint8_t type = 26; type <= 66; type += 4) {
    const BuildingKind* kind = BuildingKind::Find(type);
    ASSERT_NE(kind, nullptr);
    std::vector<uint8_t> inputs = {kind->fairyInputs[0], kind->fairyInputs[1]};
    // unique drops neighbouring equals only, which is enough for two entries: {114, 95} keeps
    // both, a kind with the same good twice keeps one.
    inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
    for (int level = 0; level < 3; ++level) {
      // For example "HintMill0" to "HintMill2" for the kind 26.
      const std::string name = std::string("Hint") + kind->hintName + std::to_string(level);
      HintManager::HintEntry* entry = hints->GetByName(name);
      ASSERT_TRUE(entry && entry->hint) << name;
      Hint& hint = *entry->hint;
      // at() throws for a good without an entry in kNames, so a new product or input needs its
      // strings key there first.
      const std::u16string product = Orvik::getStringByNameAsUtf16(kNames.at(kind->firstProduct));
      // An empty name would be found at position 0 of any text, and the check below would pass
      // without proving anything.
      ASSERT_FALSE(product.empty());
      EXPECT_NE(Lower(Shown(*hint.mTexts.at("text"))).find(Lower(product)), std::u16string::npos)
          << name << " names its product as the storehouse does";
      // Counted from 1, as the hint's elements are: need1 with needname1, then need2 with
      // needname2.
      for (std::size_t n = 1; n <= 2; ++n) {
        const std::string item = std::to_string(n);
        if (n > inputs.size()) {
          EXPECT_EQ(hint.mImages.count("need" + item), 0u) << name << " needs one good";
          continue;
        }
        const uint8_t good = inputs[n - 1];
        ASSERT_EQ(hint.mImages.count("need" + item), 1u) << name;
        // Equal source rectangles mean the same cut of the goal table's sheet. The picture was
        // asserted to exist just above, so at() cannot throw for it.
        EXPECT_EQ(hint.mImages.at("need" + item)->mSrcRect,
                  goals->GetFrameRect(static_cast<uint16_t>(GetGoodImageIndex(good))))
            << name << " shows good " << int(good);
        // The whole text must equal the good's name, case included, while the product above may
        // stand anywhere in a sentence.
        EXPECT_EQ(Shown(*hint.mTexts.at("needname" + item)), Orvik::getStringByNameAsUtf16(kNames.at(good)))
            << name << " names good " << int(good);
      }
    }
  }
  EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0] : "");
}

}  // namespace
